// Placeholder: the HTTP client is being written.
#include "platform/http/http_client.h"
