#pragma once
// The regions (central 우편주소) the embedded default starts with: a small sample of every province, so
// that the order screens' place search and "입력한 명칭 사용" work before the national list is loaded.
#include "platform/db/Db.h"

// Gives an empty region table the sample that travels with the program; a table holding rows is left
// alone. True when the sample was loaded.
bool LoadRegionSampleIfEmpty(db::Connection& central);
