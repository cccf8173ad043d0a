#pragma once
// The small shared routines nearly every screen calls, in one include.
#include "shell/Browser.h"
#include "shell/Catalogue.h"
#include "shell/Formatting.h"
#include "shell/Ledger.h"
#include "shell/Rights.h"
