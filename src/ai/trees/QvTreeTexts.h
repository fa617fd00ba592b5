// The tree descriptions compiled into the program, one file a family of
// trees, so each family's text is kept apart from the others.
#pragma once

#include <vector>

#include "ai/trees/QvTreeBuilders.h"

// The goalkeeper's, the full-back's and the centre-back's trees.
const std::vector<SQvTreeText>& GetDefenceTreeTexts();
// The shared sub-trees.
const std::vector<SQvTreeText>& GetSharedTreeTexts();
// The sweeper's and the midfielders' trees.
const std::vector<SQvTreeText>& GetMidfieldTreeTexts();
// The centre-forward's, the wingers' and the attacking midfielders' trees.
const std::vector<SQvTreeText>& GetAttackTreeTexts();
