// The system talked to above the platform.
#include <cstdint>
#include <unistd.h>
#  include <sys/stat.h>
