// The platform may talk to the system.
#include <unistd.h>
