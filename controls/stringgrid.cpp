#include "controls/stringgrid.h"
