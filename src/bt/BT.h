// The whole behaviour-tree library.
#pragma once

#include "bt/And.h"
#include "bt/Asercion.h"
#include "bt/IBehaviour.h"
#include "bt/Or.h"
#include "bt/Parallel.h"
#include "bt/Selector.h"
#include "bt/Subject.h"
#include "bt/TickNode.h"
#include "bt/TreeNode.h"
#include "bt/TreeNodeComposite.h"
#include "bt/TreeNodeLeaf.h"
