// SPDX-License-Identifier: GPL-2.0-or-later
// orbit/ lies below formats/ and computes without files.
#include "satdb/sat_record.h"
#include "formats/pass_table.h"
#include "platform/clock.h"
