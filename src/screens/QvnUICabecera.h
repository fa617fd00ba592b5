#pragma once
// The management screens' header bar.
#include "club/QvnMoney.h"
