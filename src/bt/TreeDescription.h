// The text form in which the trees are written into the program: nested
// lists of guarded blocks, one block a line.
//
//   - `24` IsBusy or IsSelected or not IsPlaying -> Stop
//   - `30` HasBall ->
//     - `32` CanPass(0, FLT_MAX, 1) and not HaveContraryNear(10) -> BallPass("PASS", 0, FLT_MAX, 1)
//     - else -> PosicionaPorteroDespeje (fuera area) [PosicionaPorteroDespeje]
//   - blocks of CrearSubarbolComun
//
// A block is its number, its guard, "->" and its body: an action leaf, Stop,
// or nothing, when the nested list below it is the body. In a guard, "and"
// and "or" join terms into the block's And or Or node (one kind a level;
// parentheses nest), "not" negates a condition. A leaf is its node name,
// the class's base name in brackets where it differs, and its parameters in
// parentheses, in field order: texts quoted, FLT_MAX for the largest float,
// 1 and 0 for bools. "else -> X" closes a chain with the action X; "blocks
// of B" inserts the blocks of the sub-tree builder B. Lines starting with
// "#" are comments; each nesting level is indented further than its parent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace myBT {

struct SDescriptionError
{
    int32_t m_iLine = 0;
    std::string m_sText;
};

// A parameter as written: a quoted text or a bare word (number, FLT_MAX).
struct SDescriptionArg
{
    bool m_bQuoted = false;
    std::string m_sText;
};

// A condition or action leaf, or an And or Or of a guard.
struct SDescriptionTerm
{
    enum EKind
    {
        TERM_LEAF,
        TERM_AND,
        TERM_OR,
        TERM_STOP,
    };
    EKind m_eKind = TERM_LEAF;
    int32_t m_iLine = 0;
    // Leaves: the node name (without "!"), the class's base name, the
    // parameters and whether the condition is negated.
    std::string m_sName;
    std::string m_sBase;
    std::vector<SDescriptionArg> m_arrArgs;
    bool m_bNegate = false;
    // And and Or: their terms in order.
    std::vector<SDescriptionTerm> m_arrTerms;
};

struct SDescriptionItem
{
    enum EKind
    {
        ITEM_BLOCK,
        ITEM_ELSE,
        ITEM_SUBTREE,
    };
    EKind m_eKind = ITEM_BLOCK;
    int32_t m_iLine = 0;
    int32_t m_iBlock = 0;
    SDescriptionTerm m_tGuard;
    // The body leaf (and the else leaf), unless the body is a nested chain.
    SDescriptionTerm m_tBody;
    bool m_bChainBody = false;
    std::vector<SDescriptionItem> m_arrChain;
    // "blocks of": the sub-tree builder's name.
    std::string m_sSubtree;
};

struct STreeDescription
{
    std::string m_sName;
    std::vector<SDescriptionItem> m_arrChain;
    // Syntax errors; a description with any builds nothing.
    std::vector<SDescriptionError> m_arrErrors;
};

STreeDescription ParseTreeDescription(const char* name, const char* text);

// A leaf parameter with its type: the signature letter s (text), f (float),
// i (int) or b (bool).
struct SLeafParam
{
    char m_cType = 0;
    std::string m_sText;
    float m_fValue = 0.0f;
    int32_t m_iValue = 0;
    bool m_bValue = false;
};

// Reads written parameters as the signature's types; false with the reason.
bool ConvertLeafArgs(const std::string& signature, const std::vector<SDescriptionArg>& args,
                     std::vector<SLeafParam>& params, std::string& error);

// "name:line: text", one line an error.
std::string FormatDescriptionErrors(const std::string& name, const std::vector<SDescriptionError>& errors);

} // namespace myBT
