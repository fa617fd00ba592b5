#pragma once
// A model's box tree: built on demand or read from the ".boxt" cache beside
// the model file. CQvEModel's GetBoxTree, RebuildBoxTree, LoadBoxTreeCache
// and GetBoxTreeCachePath hand their resource to these.
#include "core/QvEString.h"

class CQvEBoxTree;
class CQvEModelResource;

// The resource's box tree, built on the first call (a build of 0.1 s or more
// is logged). Not locked: first calls on one model must not race.
CQvEBoxTree* GetModelBoxTree(CQvEModelResource& res);
// Builds the tree again from the resource's arrays, creating it when missing.
void RebuildModelBoxTree(CQvEModelResource& res, bool smart);
// Reads the cache when it is not older than the model file, is whole and
// sound, and its box equals the model's; otherwise leaves no tree.
bool LoadModelBoxTreeCache(CQvEModelResource& res);
// "<data root>Models\<name without extension>_<key>.boxt".
void GetModelBoxTreeCachePath(const CQvEModelResource& res, CQvEString& out);

// Hands the tree the resource's positions, indices and key.
void BindModelBoxTree(CQvEBoxTree& tree, CQvEModelResource& res);

// The folder that "Models\..." paths start from (with its final backslash).
void SetModelDataRoot(const char* root);
const CQvEString& GetModelDataRoot();
