#include "RecordsTestBase.h"
