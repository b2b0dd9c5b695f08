#pragma once
// formatNumber is declared with the console services.
#include "console/console.h"
