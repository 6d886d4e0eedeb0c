// The system version as this program is told it.
#pragma once

#include "installer/os_version_rules.h"

namespace installer {

OsVersion QueryOsVersion();

}  // namespace installer
