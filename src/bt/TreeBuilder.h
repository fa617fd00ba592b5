// The one builder of the trees: turns a tree description into nodes. A chain
// hangs from an attach node; every block's selector goes on it as the next
// child, and the block's selector becomes the attach node of the next block,
// so a description continues whatever chain its caller is building: from
// the root, or from a sub-tree builder's cursor, at the top level or inside
// a block's body.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "bt/And.h"
#include "bt/Asercion.h"
#include "bt/LeafRegistry.h"
#include "bt/Or.h"
#include "bt/Selector.h"
#include "bt/TreeDescription.h"

namespace myBT {

template <class T> class TreeBuilder
{
public:
    // A sub-tree builder: adds its blocks to the cursor's node and leaves the
    // cursor on its last top-level selector.
    using Subtree = void (*)(TreeNode<T>** cursor);
    using FindSubtree = Subtree (*)(const std::string& name);

    TreeBuilder(const LeafRegistry<T>& registry, FindSubtree findSubtree)
        : m_rRegistry(registry), m_pfnFindSubtree(findSubtree)
    {
    }

    // Builds the description's top chain from `attach` on and returns the
    // chain's last selector (`attach` itself for an empty chain). A broken
    // description builds nothing: the checks of the tests keep broken ones
    // out of the program.
    TreeNode<T>* Build(const STreeDescription& description, TreeNode<T>* attach) const
    {
        if (!attach || !description.m_arrErrors.empty())
            return attach;
        return BuildChain(description.m_arrChain, attach, attach->m_pOwner);
    }

    // Every fault of a description, by line: syntax, unknown classes and
    // sub-trees, parameters that do not fit, repeated block numbers, and an
    // else that closes a sub-tree's top chain (its caller continues there).
    std::vector<SDescriptionError> Check(const STreeDescription& description, bool subtree) const
    {
        std::vector<SDescriptionError> errors = description.m_arrErrors;
        std::set<int32_t> blocks;
        CheckChain(description.m_arrChain, blocks, errors);
        const auto& top = description.m_arrChain;
        if (subtree && !top.empty() && top.back().m_eKind == SDescriptionItem::ITEM_ELSE)
            errors.push_back({top.back().m_iLine, "a sub-tree's top chain ends without else"});
        return errors;
    }

    static std::string ClassName(const SDescriptionTerm& leaf, bool condition)
    {
        return "CQv" + leaf.m_sBase + (condition ? "Condition" : "Action");
    }

private:
    TreeNode<T>* BuildChain(const std::vector<SDescriptionItem>& chain, TreeNode<T>* attach, Subject<T>* owner) const
    {
        for (const SDescriptionItem& item : chain)
        {
            switch (item.m_eKind)
            {
            case SDescriptionItem::ITEM_SUBTREE:
                if (Subtree subtree = m_pfnFindSubtree ? m_pfnFindSubtree(item.m_sSubtree) : nullptr)
                    subtree(&attach);
                break;
            case SDescriptionItem::ITEM_ELSE:
            {
                NodeArena::Scope cold(ColdArena());
                attach->AddChild(MakeLeaf(item.m_tBody, false, owner));
                break;
            }
            case SDescriptionItem::ITEM_BLOCK:
            {
                const std::string number = std::to_string(item.m_iBlock);
                auto* selector = new Selector<T>(owner, ("selector_" + number).c_str());
                // Of that class exactly: ticked by a direct call.
                selector->m_eTickClass = TreeNode<T>::TICK_SELECTOR;
                attach->AddChild(selector);
                // The walk asks for a block two further on from the selector
                // it enters (the one before the one attached to).
                if (attach->m_eTickClass == TreeNode<T>::TICK_SELECTOR)
                    if (TreeNode<T>* before = attach->GetParent();
                        before && before->m_eTickClass == TreeNode<T>::TICK_SELECTOR)
                        static_cast<Selector<T>*>(before)->m_pAhead = selector;
                auto* asercion = new Asercion<T>(owner, ("asercion_" + number).c_str());
                selector->AddChild(asercion);
                asercion->AddChild(MakeGuard(item.m_tGuard, number, owner));
                // The body is reached only when the guard holds.
                NodeArena::Scope cold(ColdArena());
                if (item.m_bChainBody)
                    BuildChain(item.m_arrChain, asercion, owner);
                else
                    asercion->AddChild(MakeLeaf(item.m_tBody, false, owner));
                attach = selector;
                break;
            }
            }
        }
        return attach;
    }

    // The bodies' arena of the tree being built, if any.
    static NodeArena* ColdArena()
    {
        NodeArena* current = NodeArena::Current();
        return current ? current->Cold() : nullptr;
    }

    TreeNode<T>* MakeGuard(const SDescriptionTerm& term, const std::string& number, Subject<T>* owner) const
    {
        TreeNodeComposite<T>* join = nullptr;
        if (term.m_eKind == SDescriptionTerm::TERM_AND)
            join = new And<T>(owner, ("and_" + number).c_str());
        else if (term.m_eKind == SDescriptionTerm::TERM_OR)
            join = new Or<T>(owner, ("or_" + number).c_str());
        else
            return MakeLeaf(term, true, owner);
        // The whole list beside the node, before its children are made: grown
        // after them, it would lie past the whole join, a miss at every tick.
        join->m_arrChildren.reserve(term.m_arrTerms.size());
        for (const SDescriptionTerm& child : term.m_arrTerms)
            join->AddChild(MakeGuard(child, number, owner));
        return join;
    }

    TreeNode<T>* MakeLeaf(const SDescriptionTerm& term, bool condition, Subject<T>* owner) const
    {
        if (term.m_eKind == SDescriptionTerm::TERM_STOP)
            return new Completed<T>(owner, "Stop");
        TreeNodeLeaf<T>* leaf =
            m_rRegistry.Create(ClassName(term, condition), owner, term.m_sName.c_str(), term.m_arrArgs);
        if (leaf && term.m_bNegate)
        {
            if (auto* negated = dynamic_cast<Condition<T>*>(leaf))
                negated->Negate();
        }
        return leaf;
    }

    void CheckChain(const std::vector<SDescriptionItem>& chain, std::set<int32_t>& blocks,
                    std::vector<SDescriptionError>& errors) const
    {
        for (const SDescriptionItem& item : chain)
        {
            switch (item.m_eKind)
            {
            case SDescriptionItem::ITEM_SUBTREE:
                if (!m_pfnFindSubtree || !m_pfnFindSubtree(item.m_sSubtree))
                    errors.push_back({item.m_iLine, "no sub-tree builder " + item.m_sSubtree});
                break;
            case SDescriptionItem::ITEM_ELSE: CheckLeaf(item.m_tBody, false, errors); break;
            case SDescriptionItem::ITEM_BLOCK:
                if (!blocks.insert(item.m_iBlock).second)
                    errors.push_back({item.m_iLine, "block " + std::to_string(item.m_iBlock) + " is there twice"});
                CheckGuard(item.m_tGuard, errors);
                if (item.m_bChainBody)
                    CheckChain(item.m_arrChain, blocks, errors);
                else
                    CheckLeaf(item.m_tBody, false, errors);
                break;
            }
        }
    }

    void CheckGuard(const SDescriptionTerm& term, std::vector<SDescriptionError>& errors) const
    {
        if (term.m_eKind == SDescriptionTerm::TERM_LEAF)
            CheckLeaf(term, true, errors);
        for (const SDescriptionTerm& child : term.m_arrTerms)
            CheckGuard(child, errors);
    }

    void CheckLeaf(const SDescriptionTerm& term, bool condition, std::vector<SDescriptionError>& errors) const
    {
        if (term.m_eKind == SDescriptionTerm::TERM_STOP)
            return;
        const std::string name = ClassName(term, condition);
        const auto* entry = m_rRegistry.Find(name);
        std::vector<SLeafParam> params;
        std::string error;
        if (!entry)
            errors.push_back({term.m_iLine, "unknown class " + name});
        else if (!ConvertLeafArgs(entry->m_sSignature, term.m_arrArgs, params, error))
            errors.push_back({term.m_iLine, name + " " + error});
    }

    const LeafRegistry<T>& m_rRegistry;
    FindSubtree m_pfnFindSubtree;
};

} // namespace myBT
