// The game's small round icon button (close, help, plus, accept, ...): a
// picture with a hover picture, optionally with a short caption over its top edge.
#pragma once

#include "screens/widgets/QvnUICompositeButton.h"

class CQvEUIIcon;

class CQvnUIRoundButton : public CQvnUICompositeButton
{
public:
    enum EStyle : int32_t
    {
        E_NORMAL = 0,
        E_CLOSE,
        E_HELP,
        E_PLUS,
        E_ACCEPT,
        E_CANCEL,
        E_FINANZAS,
        E_NEGOCIAR,
        E_SEARCH,
        E_AFORO,
        E_CAMBIAR,
        E_EDITOR,
        STYLE_COUNT
    };
    // The scripts' enumeration of the styles.
    static constexpr const char* kStyleEnum = "E_NORMAL = 0, E_CLOSE, E_HELP, E_PLUS, E_ACCEPT, E_CANCEL, E_FINANZAS, "
                                              "E_NEGOCIAR, E_SEARCH, E_AFORO, E_CAMBIAR, E_EDITOR,";

    explicit CQvnUIRoundButton(int32_t style = E_NORMAL, const CQvEString& caption = CQvEString(), float scale = 1.0f);

    // (Re)builds the button: pictures of the style, its size times scale, the caption label.
    void Set(int32_t style, const CQvEString& caption, float scale);
    // Sets the caption label's text and places it over the top edge; nothing without a label.
    void SetCaption(const char* text) override;
    void SetCaption(const CQvEString& text) override { SetCaption(text.c_str()); }

    CQvEUIIcon* GetCaptionLabel() const { return m_pCaptionLabel; }

private:
    CQvEUIIcon* m_pCaptionLabel = nullptr;
};
