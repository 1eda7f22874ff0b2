#include "controls/memo.h"
