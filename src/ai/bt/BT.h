// The whole behaviour-tree library.
#pragma once

#include "ai/bt/And.h"
#include "ai/bt/Asercion.h"
#include "ai/bt/IBehaviour.h"
#include "ai/bt/Or.h"
#include "ai/bt/Parallel.h"
#include "ai/bt/Selector.h"
#include "ai/bt/Subject.h"
#include "ai/bt/TreeNode.h"
#include "ai/bt/TreeNodeComposite.h"
#include "ai/bt/TreeNodeLeaf.h"
