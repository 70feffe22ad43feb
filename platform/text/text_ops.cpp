// Placeholder: the text operations are being written.
#include "platform/text/text_ops.h"
