// Placeholder: text_between is being written.
#include "lookup/text_between.h"
