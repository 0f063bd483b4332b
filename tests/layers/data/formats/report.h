// An upward include and one of the platform.
#pragma once

#include "bbs/reply_writer.h"
#include "platform/terminal.h"
#include "satdb/sat_record.h"
