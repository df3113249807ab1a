// The header's own source, through which the build runs moc on it.
#include "urlrecorder.h"
