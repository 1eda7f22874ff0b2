#include "text/cp932.h"
