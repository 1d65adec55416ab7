#pragma once

// The XML binding runtime: element base, buffers, parse context, element text.

#include "xmlbind/xmlb_base.h"
#include "xmlbind/xmlb_buffer.h"
#include "xmlbind/xmlb_context.h"
#include "xmlbind/xmlb_text.h"
