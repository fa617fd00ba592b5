// The user-interface element: a rectangle of the 1920 x 1080 layout placed by
// pivots inside its parent, with visual states, a caption, callbacks, named
// events and attributes, and animation handlers. Elements are made, changed
// and removed on the main thread only.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEPropertyValue.h"
#include "ui/QvEUIImage.h"

class CQvEEffectHandle;
class CQvEFont;
class CQvEUIElement;
class CLuaRef;

namespace QvnAnim {
class CQvnAnimSequencer;
class CQvnAnimSequencerParallel;
} // namespace QvnAnim

// An input message handed to an element: kind 1 mouse button (key = button,
// flags 1 pressed / 0 released), 2 keyboard (key = character code, flags 1
// down / 0 up), 5 wheel (flags = the delta).
struct SQvEUIInput
{
    int32_t m_iKind = 0;
    uint8_t m_uKey = 0;
    uint32_t m_uFlags = 0;
};

// The application's fonts by name, installed by the application; none: no named fonts.
using PFNQvEUIFindFont = CQvEFont* (*)(const char* name);
extern PFNQvEUIFindFont g_pfnQvEUIFindFont;

// Frees a script reference that an element held (its handlers, its tooltip
// builder, its animations' calls), installed by the script bindings; none:
// the element never held one.
using PFNQvEUIReleaseLuaRef = void (*)(CLuaRef* ref);
extern PFNQvEUIReleaseLuaRef g_pfnQvEUIReleaseLuaRef;

// A reference to an element that reads null once the element is gone.
class CQvEUIElementRef
{
public:
    CQvEUIElementRef() = default;
    explicit CQvEUIElementRef(const CQvEUIElement* element);
    CQvEUIElement* Get() const
    {
        const std::shared_ptr<CQvEUIElement*> p = m_pSlot.lock();
        return p ? *p : nullptr;
    }

private:
    std::weak_ptr<CQvEUIElement*> m_pSlot;
};

class CQvEUIElement
{
public:
    enum EType
    {
        TYPE_ELEMENT = 0,
        TYPE_CHECK_BOX = 1,
        TYPE_WINDOW = 2,
        TYPE_ICON = 3,
        TYPE_LABEL = 4,
        TYPE_BUTTON = 5,
        TYPE_INPUT_TEXT = 6,
        TYPE_INPUT_NUMBER = 7,
        TYPE_FRAME = 8,
        TYPE_SCROLL_BAR = 10,
        TYPE_LIST_BOX = 11,
        TYPE_COMBO_BOX = 12,
        TYPE_CONTEXT_MENU = 13,
        TYPE_SUPER_BUTTON = 14,
        TYPE_PLAIN = 15
    };
    // Slots of the fixed callback table.
    enum EEvent
    {
        OnLeftButtonPress = 0,
        OnLeftButtonRelease = 1,
        OnLeftButtonDoubleClick = 2,
        OnRightButtonPress = 3,
        OnRightButtonRelease = 4,
        OnKillFocus = 5,
        OnSetFocus = 6,
        OnEnterMouse = 7,
        OnExitMouse = 8,
        OnChangeValue = 9,
        OnMouseMoveOnMe = 10,
        OnPressKey = 11,
        OnCancelKeyRelease = 12,
        OnMouseWheelOnMe = 13,
        OnFrameMoveElement = 14,
        EVENT_COUNT = 15
    };
    enum EFlag : uint32_t
    {
        FLAG_CLIP_CHILDREN = 0x00010000,
        // On a window: no dimmed or blurred backdrop behind it.
        FLAG_NO_BACKDROP = 0x00020000,
        FLAG_DEFAULT = 0x00100000,
        // Left out of the manager's test for active windows.
        FLAG_NOT_ACTIVE_WINDOW = 0x40000000
    };
    // Pivots: the nine points of a box, row by row.
    enum EAlign : uint32_t
    {
        ALIGN_TOP_LEFT = 0,
        ALIGN_TOP_CENTRE = 1,
        ALIGN_TOP_RIGHT = 2,
        ALIGN_MIDDLE_LEFT = 3,
        ALIGN_CENTRE = 4,
        ALIGN_MIDDLE_RIGHT = 5,
        ALIGN_BOTTOM_LEFT = 6,
        ALIGN_BOTTOM_CENTRE = 7,
        ALIGN_BOTTOM_RIGHT = 8
    };
    // Text gravity: horizontal 16 left, 1 centred, 8 right; vertical 2 top, 1 centred, 4 bottom.
    enum EGravity : uint32_t
    {
        GRAVITY_CENTRE = 1,
        GRAVITY_TOP = 2,
        GRAVITY_BOTTOM = 4,
        GRAVITY_RIGHT = 8,
        GRAVITY_LEFT = 16,
        // Placement words only: aligned inside or outside the reference element.
        GRAVITY_INSIDE = 0x20,
        GRAVITY_OUTSIDE = 0x40
    };

    typedef void (*tCallback)(CQvEUIElement* sender, void* userData);
    // Builds the tooltip's content for the element; null: the tooltip text.
    typedef CQvEUIElement* (*tToolTipBuilder)(CQvEUIElement* sender, void* userData);
    struct tCallbackData
    {
        tCallback function = nullptr;
        void* userData = nullptr;
    };
    struct SEventHandler
    {
        CQvEString m_sName;
        tCallback m_pfnFunction = nullptr;
        void* m_pUserData = nullptr;
    };
    // A named attribute: a number and a text, or an object with the tag of its class.
    struct SAttr
    {
        CQvEString m_sName;
        int64_t m_iValue = 0;
        CQvEString m_sText;
        void* m_pObject = nullptr;
        const char* m_szClass = nullptr;
        // An element kept as an attribute, followed so that it reads null once deleted.
        CQvEUIElementRef m_tElement;
        bool m_bElement = false;
    };

    explicit CQvEUIElement(int type = TYPE_ELEMENT);
    CQvEUIElement(float x, float y, float width, float height, const char* caption, int type = TYPE_ELEMENT);
    // By caption alone; by a position, width and height; by top-left and bottom-right corners.
    // A written "\n" in the caption becomes a line break.
    explicit CQvEUIElement(const char* caption, int type = TYPE_ELEMENT);
    CQvEUIElement(const CQvEVector2& position, float width, float height, const char* caption, int type = TYPE_ELEMENT);
    CQvEUIElement(const CQvEVector2& topLeft, const CQvEVector2& bottomRight, const char* caption,
                  int type = TYPE_ELEMENT);
    // Stops its animations, leaves the manager and its parent and deletes its children.
    virtual ~CQvEUIElement();
    CQvEUIElement(const CQvEUIElement&) = delete;
    CQvEUIElement& operator=(const CQvEUIElement&) = delete;

    // --- virtual operations ---
    // Draws the current state's image and the caption.
    virtual void Draw();
    // Draws over the element's children, once they have been drawn.
    virtual void DrawAfterChildren() {}
    virtual void ResizeToCaption();
    virtual void SetCaption(const char* text);
    virtual void SetCaption(const CQvEString& text) { SetCaption(text.c_str()); }
    virtual void SetEnabled(bool enabled);
    virtual void SetVisible(bool visible) { m_bVisible = visible; }
    virtual void SetTextScale(float x, float y);
    // Scales position, size and text.
    virtual void Scale(float factor);
    virtual bool QueryFlag() const { return false; }
    // Once a frame, after the children's, with the interface time step.
    virtual void FrameMove(float dt);
    // Once a frame, after the whole tree's frame update.
    virtual void LateFrameMove(float) {}
    // True when the element consumed the message.
    virtual bool OnInput(const SQvEUIInput&) { return false; }
    // The rectangle that takes the mouse: the element's own unless it has a
    // part outside it (a window's title bar).
    virtual CQvEBox2 GetHitBox() const { return GetAbsBox(); }
    // The rectangle (layout units) that the element and its children are drawn and hit inside of,
    // in place of their clipping ancestors'; false: the ancestors clip them.
    virtual bool OwnClipBox(CQvEBox2&) const { return false; }

    // --- tree ---
    // Takes the child from its previous parent (or from the manager's top level) and appends it.
    void AddElement(CQvEUIElement* child);
    void AddChild(CQvEUIElement* child) { AddElement(child); }
    // Adds the child placed at (x, y) from the anchor that the gravities choose.
    void AddElementAt(CQvEUIElement* child, uint32_t gravityX, uint32_t gravityY, float x, float y);
    void AddChildNamed(CQvEUIElement* child, const char* name, const char* caption);
    // The child leaves the list (not deleted); false when it is not a child.
    bool RemoveElement(CQvEUIElement* child);
    // Removes every child; with `destroy` they are deleted.
    void RemoveAllElements(bool destroy);
    // This element or a descendant of that name, depth first.
    CQvEUIElement* FindChild(const char* name);
    // The first element of that name among the manager's top-level elements, in order, and their trees.
    static CQvEUIElement* GetElement(const char* name);
    // Told the bytes of every element made from now on (what the element
    // itself holds as it starts); null for none. Set once, before scripts run.
    using MadeHook = void (*)(size_t bytes);
    static void SetMadeHook(MadeHook hook);
    void SetParentEx(CQvEUIElement* parent, bool keepAbsPosition);
    void AddElementAsFirst(CQvEUIElement* child);
    // True when other is this element or lies in its subtree.
    bool IsInHierarchy(const CQvEUIElement* other) const;
    // Places the element by its gravity words against its reference element
    // (the parent unless AddElementAt named another): horizontal 0x10 left,
    // 1 centred, 8 right; vertical 2 top, 1 centred, 4 bottom; 0x20 inside, 0x40 outside.
    void ApplyGravity(float x, float y);

    // --- layout ---
    // The offset of a pivot's point from the top-left corner, for a size.
    static CQvEVector2 PivotOffset(uint32_t pivot, float width, float height);
    // The pivot that text gravities name (16 left, 1 centred, 8 right; 2 top, 1 centred, 4 bottom).
    static uint32_t PivotOfGravity(uint32_t gravityX, uint32_t gravityY);
    // The position moved from the element's own pivot to the given one.
    CQvEVector2 GetPosForAnchor(uint32_t pivot) const;
    // The layout point of the given pivot of the element.
    CQvEVector2 GetAbsPosition(uint32_t pivot = 0) const;
    // Places the element's pivot point at an absolute layout position.
    void SetAbsPosition(const CQvEVector2& position, uint32_t pivot, uint32_t parentPivot);
    void SetAbsPositionTopLeft(const CQvEVector2& position) { SetAbsPosition(position, 0, 0); }
    CQvEBox2 GetAbsBox() const;
    CQvEBox2 GetAbsRect() const { return GetAbsBox(); }
    // Both pivots top-left and the top-left corner at that layout point.
    void ResetAbsPosition(const CQvEVector2& position);
    void SetAbsPosition(float x, float y) { SetAbsPosition(CQvEVector2(x, y), m_uPivot, m_uParentPivot); }
    // The union of the element's relative box and its shown children's hierarchy boxes.
    CQvEBox2 GetRelBoxHierarchy() const;
    void ResetMatrix();
    void SetWidthValue(float width) { m_fWidth = width; }
    // Scales the element and all its descendants.
    void ScaleRecursive(float factor);
    void ScaleHierarchy(float factor) { ScaleRecursive(factor); }
    // Width and height from the caption's size and the margins.
    void FitToText() { ResizeToCaption(); }

    // --- state queries ---
    bool IsVisibleInHierarchy() const;
    bool IsEnabledAndShown() const { return m_bEnabled && IsVisibleInHierarchy(); }
    // The mouse is inside the element's rectangle (and inside every clipping ancestor).
    bool IsMouseOnMeIgnoringChildren() const;
    // The element under the mouse is this one or a descendant.
    bool IsMouseOnMe() const;
    // The manager holds this element as the one under the mouse.
    bool IsOver() const;
    bool IsFocusOnMe() const;
    // The alpha of the element times its ancestors'.
    float GetAlphaInHierarchy() const;
    // The deepest shown element of the subtree under the pointer (children last to first); null when none.
    CQvEUIElement* GetAnyMouseElement();
    // The root of the element's tree is the manager's top-most element.
    bool IsOnTop() const;
    // This element or a direct child holds the focus.
    bool IsFocusOnMeOrMyChildren() const;
    void SetPopup(bool popup);

    // --- focus links ---
    // Three links each way to the controls that Tab (forward) and Shift+Tab
    // (backward) hand the focus to; the first of the three that can take it wins.
    static constexpr int FOCUS_LINKS = 3;
    void SetFocusLink(bool forward, int index, const CQvEUIElement* target);
    // All three links of that way.
    void SetFocusLinks(bool forward, const CQvEUIElement* target);
    // The link's element; null when unset, out of range or gone.
    CQvEUIElement* GetFocusLink(bool forward, int index) const;
    bool HasFocusLinks(bool forward) const;
    // Enabled and shown with all its ancestors.
    bool CanTakeFocus() const { return IsEnabledAndShown(); }
    // Gives the focus to the next element along the links that can take it,
    // passing over hidden or disabled ones (the controls of folded rows);
    // false when the links lead to none.
    bool MoveFocus(bool forward);

    // --- callbacks, events and attributes ---
    void SetCallbackSlot(int event, tCallback function, void* userData);
    void SetCallback(int event, tCallback function, void* userData) { SetCallbackSlot(event, function, userData); }
    // Calls the slot's function when there is one and callbacks are enabled;
    // the function may delete this element.
    void FireEvent(int event);
    void AddEventHandler(const char* name, tCallback function, void* userData);
    void UnsetCallback(const char* name);
    // Runs the handlers of the named event; they may delete this element.
    void ExecuteCallback(const char* name);
    void SetAttr(const char* name, const char* text);
    void SetAttrNumber(const char* name, int64_t value);
    // The attribute of that name; null (absent) when there is none.
    const SAttr* GetAttr(const char* name) const;
    // An object kept under a name with the tag of its class; read back only with the same tag.
    void SetAttrObject(const char* name, void* object, const char* classTag);
    void* GetAttrObject(const char* name, const char* classTag) const;
    // An element kept under a name with the tag of its class; it reads back null once deleted.
    void SetAttrElement(const char* name, const CQvEUIElement* element, const char* classTag);
    // Runs the slot's handler; false when the slot is empty, out of 0..14 or callbacks are off.
    bool ExecuteCallbackSlot(int slot);
    // Runs every handler of the name with the sender; false when the name has none.
    bool ExecuteCallbackFrom(const char* name, CQvEUIElement* sender);
    bool HasAttr(const char* name) const { return GetAttr(name) != nullptr; }

    // --- visual states ---
    CQvEUIImage& GetOrCreateState(const char* name);
    CQvEUIImage* GetState(const char* name);
    bool HasImage(const char* name) const;
    // The named image, else the one playing the "on" role.
    CQvEUIImage* GetImageOrOn(const char* name);
    // The image of the moment: "off" while disabled, "over" under the mouse, else "on".
    CQvEUIImage* GetCurrentState();
    bool RemoveImage(const char* name);
    // Keeps one state, reset with that name, in all three roles.
    CQvEUIImage& SetImageUnique(const char* name);
    // Chooses which states play the on, over and off roles; an unknown name leaves its role.
    void SetImagesOnOverOff(const char* on, const char* over, const char* off);

    // --- text ---
    void SetCaptionNumber(int32_t value);
    // A TrueType font of the engine ("Textures\Fonts\<name>.ttf") at a size in layout units, drawn at the
    // window's pixels but never smaller than kMinTextPixels.
    void SetTextFontTtf(const char* name, int32_t size);
    static constexpr int32_t kMinTextPixels = 10;
    // The largest face a caption is rasterised at (the window's largest titles are far below it).
    static constexpr int32_t kMaxTextPixels = 1024;
    // Font and text colour of the on, over and off states, without resizing.
    void SetTextParamsTtf(const char* name, int32_t size, const CQvEColor& colour);
    // The text colour of the three states playing the on, over and off roles, from 0xAARRGGBB.
    void SetColor(uint32_t argb);
    // The element's font, else the manager's default; null when its font could not be had.
    CQvEFont* GetFont() const;
    float GetTextPixelWidth() const;
    // Shortens the caption with a trailing "..." until it is narrower than
    // the width (0 or less: the element's own width).
    void ShortenCaption(float maxWidth = 0.0f);
    // The caption's size with a font at the element's text scale and line
    // height, wrapped at the width inside the side paddings when the wrap flag is set.
    void MeasureCaption(float& width, float& height, const char* caption, const CQvEFont* font) const;
    // The line height drawn: the element's own, else the font's times the text scale.
    float GetLineHeight(const CQvEFont& font) const;
    // The application's font of that name; null (and the default kept) when none.
    CQvEFont* SetFont(const char* name);
    // Stores the tooltip; texts shorter than two characters get no handler.
    void SetToolTip(const char* text, int32_t placement = 0);
    // Plays the interface sound "UI.<name>" at full volume (a flag loops it);
    // an empty handle when none plays.
    static CQvEEffectHandle PlaySound(const char* name, uint32_t flags = 0);

    // --- animations ---
    // A new parallel sequencer registered as one of the element's handlers.
    QvnAnim::CQvnAnimSequencerParallel* AddAnimation(uint32_t* outId = nullptr);
    // Registers the sequencer (the element's handlers own it); returns its id.
    uint32_t AddAnimation(QvnAnim::CQvnAnimSequencer* sequencer);
    void StopAnimation(uint32_t id);
    void StopAnimations();
    bool IsAnimationRunning() const;
    // A new parallel sequencer registered as one of the element's handlers;
    // `onDone` runs once when it finishes by itself, never once stopped.
    QvnAnim::CQvnAnimSequencerParallel* Animate(std::function<void()> onDone, uint32_t* outId = nullptr);
    // Runs the steps as one handler with a completion call; returns its id.
    uint32_t Animate(QvnAnim::CQvnAnimSequencer* steps, std::function<void()> onDone = nullptr);

    // --- explanation text ---
    // Lays out explanation markup ("$title", "$normal", "'''", "''", "*",
    // "$help(...)", "$ii(...)") as labels and icons added to the parent from
    // (x, y), wrapping at the parent's width: colours are the normal text and
    // the two marked passages, `lineStep` the least line advance, `iconScale`
    // the inline icons' scale. The text labels are appended to `outLabels`;
    // `outBox` becomes the union of the added elements' relative boxes.
    static void CreateExplanation(const char* text, CQvEUIElement* parent, CQvEBox2& outBox, float x, float y,
                                  TQvEDArray<CQvEUIElement*>* outLabels, const char* fontName, float scale,
                                  const CQvEColor& normal, const CQvEColor& marked, const CQvEColor& strong,
                                  float lineStep = 16.0f, float iconScale = 0.5f);
    // The text of explanation markup without its marks.
    static CQvEString UnformatExplanation(const char* text);

    // --- data ---
    CQvEString m_Name;
    CQvEString m_Caption;
    CQvEString m_sClickSound;
    // Relative position of the element's own pivot point from the parent's pivot point.
    CQvEVector2 m_vPos{0.0f, 0.0f};
    uint32_t m_uPivot = 0;
    uint32_t m_uParentPivot = 0;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    // An extra translation of the drawn element (and its children).
    CQvEVector2 m_vOffset{0.0f, 0.0f};
    // Lowers the running z while the element's tree is drawn: the lowest z under the mouse wins.
    float ZDelta = 0.0f;
    uint32_t m_uFlags = FLAG_DEFAULT;
    CQvEUIElement* m_pParent = nullptr;
    TQvEDArray<CQvEUIElement*> m_aChildren;
    int m_iType;
    bool m_bEnabled = true;
    bool m_bVisible = true;
    bool m_bPopup = false;
    // Callbacks and named events run only while it is set.
    bool m_bEventsEnabled = true;
    float m_fAlpha = 1.0f;
    uint32_t m_uTextGravityX = GRAVITY_CENTRE;
    uint32_t m_uTextGravityY = GRAVITY_CENTRE;
    float m_fTextScaleX = 1.0f;
    float m_fTextScaleY = 1.0f;
    // Left, top, right, bottom.
    float m_aPadding[4] = {2.0f, 2.0f, 2.0f, 2.0f};
    CQvEFont* m_pFont = nullptr;
    // A font was asked for and could not be had: the caption is not drawn.
    bool m_bFontMissing = false;
    TQvEDArray<CQvEUIImage> m_arrImages;
    uint8_t m_uOnImage = 0;
    uint8_t m_uOverImage = 0;
    uint8_t m_uOffImage = 0;
    tCallbackData m_aCallbacks[EVENT_COUNT];
    TQvEDArray<SEventHandler> m_arrEventHandlers;
    TQvEDArray<SAttr> m_arrAttrs;
    TQvEDArray<uint32_t> m_arrAnimIds;
    CQvEString m_sToolTip;
    tToolTipBuilder m_pfnToolTip = nullptr;
    void* m_pToolTipData = nullptr;
    int32_t m_iToolTipPlacement = 0;
    // Script references the element keeps alive until it is destroyed.
    TQvEDArray<CLuaRef*> m_arrLuaRefs;

    // Every bit set: the line height comes from the font.
    static constexpr uint32_t LINE_HEIGHT_UNSET = 0xFFFFFFFFu;
    float m_fLineHeight = std::bit_cast<float>(LINE_HEIGHT_UNSET);
    // Captions wrap at the element's width.
    bool m_bCaptionWrap = false;
    // Gravity placement: the words and the element they count from (the parent when null).
    uint32_t m_uGravityX = 0;
    uint32_t m_uGravityY = 0;
    CQvEUIElement* m_pGravityRef = nullptr;
    // Drawn with this transform (identity by default).
    CQvEMatrix m_tTransform = IdentityMatrix();
    // The drop shadow behind the element: offset, size factor and opacity.
    bool m_bShadow = false;
    CQvEVector2 m_vShadowOffset{0.0f, 0.0f};
    float m_fShadowSize = 1.0f;
    float m_fShadowAlpha = 1.0f;
    // The tooltip element, placed by two gravities and an offset.
    CQvEUIElement* m_pTipElement = nullptr;
    int32_t m_iTipGravityX = 0;
    int32_t m_iTipGravityY = 0;
    CQvEVector2 m_vTipOffset{0.0f, 0.0f};
    // The rectangle last drawn, in whole pixels: left, top, width, height.
    int32_t m_aPixelRect[4] = {0, 0, 0, 0};
    // Focus links towards the previous and the next control; they read null once their element is gone.
    CQvEUIElementRef m_aFocusBackward[FOCUS_LINKS];
    CQvEUIElementRef m_aFocusForward[FOCUS_LINKS];

    static CQvEMatrix IdentityMatrix();
    // Draws a visual state's image over a rectangle of layout units.
    static void DrawImageIn(const CQvEUIImage& image, const CQvEBox2& box, float alpha);

    // The builder of a text tooltip: the content of the element's tooltip text.
    static CQvEUIElement* TextToolTip(CQvEUIElement* sender, void* text);

protected:
    // Draws the caption inside the rectangle.
    void DrawCaption(const CQvEBox2& box, const CQvEColor& colour);

private:
    friend class CQvEUIElementRef;
    void InitDefaults();
    // The caption as given, a written "\n" made a line break.
    void SetCaptionText(const char* caption);
    void DrawShadow(const SQvEUIDrawQuad& quad, float alpha);

    std::shared_ptr<CQvEUIElement*> m_pSelf;
};

// A number field: typed while focused (Enter keeps it), or dragged sideways
// with the left button held. Every bit of the value set means that no value
// is set (selected objects disagree): the field then shows nothing.
class CQvEUIInputNumber : public CQvEUIElement
{
public:
    // Widget flag: whole numbers only.
    static constexpr uint32_t WIDGET_INTEGER = 0x10000;
    static constexpr uint32_t VALUE_UNSET = 0xFFFFFFFFu;

    CQvEUIInputNumber();
    CQvEUIInputNumber(float x, float y, float width, float height);

    static bool IsUnsetValue(float value) { return std::bit_cast<uint32_t>(value) == VALUE_UNSET; }
    static float UnsetValue() { return std::bit_cast<float>(VALUE_UNSET); }
    bool IsUnset() const { return IsUnsetValue(m_fValue); }
    // Clamps to the range (when it has one), rounds whole numbers and
    // refreshes the text; the unset pattern is kept as it is. Fires
    // OnChangeValue when `notify` is set and the bits changed.
    void SetValue(float value, bool notify = false);
    void SetUnset();
    // Keeps the typed text: a number sets the value and fires OnChangeValue; anything else restores the text.
    void CommitEdit();
    bool OnInput(const SQvEUIInput& input) override;
    void FrameMove(float dt) override;
    void Draw() override;

    float m_fMinimum = 0.0f;
    float m_fMaximum = 0.0f;
    float m_fStep = 1.0f;
    uint32_t m_uWidgetFlags = 0;
    float m_fValue = 0.0f;
    // The value as shown, and the text being typed while the field has the focus.
    CQvEString m_sDisplayText;
    CQvEString m_sEditText;
    bool m_bEditing = false;

private:
    void RefreshText();
    float m_fDragStartX = 0.0f;
    float m_fDragStartValue = 0.0f;
    bool m_bDragging = false;
};

// A bar with a thumb: the value is the position above the minimum. The
// position runs from 0 to range - page size in whole steps.
class CQvEUIScrollBar : public CQvEUIElement
{
public:
    CQvEUIScrollBar();
    CQvEUIScrollBar(float x, float y, float width, float height, bool vertical);

    float GetValue() const { return m_fPosition + m_fMinimum; }
    // Snaps the value to the step, clamps the position to 0 .. range - page
    // size and fires OnChangeValue only when the position changed.
    void SetValue(float value);
    void SetRange(float minimum, float range, float pageSize, float step);
    // The largest position: range - page size, never below 0.
    float MaxPosition() const;
    bool OnInput(const SQvEUIInput& input) override;
    void FrameMove(float dt) override;
    void Draw() override;
    // The thumb's rectangle in layout units.
    CQvEBox2 GetThumbBox() const;

    float m_fPosition = 0.0f;
    float m_fMinimum = 0.0f;
    float m_fRange = 1.0f;
    float m_fPageSize = 0.0f;
    float m_fStep = 0.0f;
    bool m_bVertical = false;

private:
    void SetFromPointer();
    bool m_bDragging = false;
};

// The editor's value button: an icon or a caption that unfolds its options
// as a strip of buttons beside it (ten shown at a time, with arrows to slide
// the strip); choosing one selects it, folds the strip and fires OnChangeValue.
class CQvEUISuperButton : public CQvEUIElement
{
public:
    // One item of the button: shown in its strip (or the editor's radial menu).
    struct Child
    {
        CQvEString name;
        CQvEString caption;
        // Runs with the item's element when the item is clicked.
        tCallback click = nullptr;
        int userData = 0;
        int word = 0;
    };
    // Element flags of the button.
    static constexpr uint32_t FLAG_RADIAL = 0x10000;
    static constexpr uint32_t FLAG_NOT_RADIAL = 0x20000;
    static constexpr uint32_t FLAG_CAPTION_ONLY = 0x10000000;
    // The default style the button's images take.
    static constexpr uint32_t STYLE = 21;
    static constexpr float CAPTION_SCALE = 0.66f;

    CQvEUISuperButton() : CQvEUIElement(TYPE_SUPER_BUTTON) {}
    // An empty button set up from the name and the prefix (Init).
    CQvEUISuperButton(const char* name, const char* prefix);
    // The same, carrying a copy of the value, with its own click handler and user data.
    CQvEUISuperButton(const char* name, const char* prefix, const CQvEPropertyValue& value, tCallback click,
                      int userData);

    // The set-up of both constructors: the name (less the part up to its
    // first blank), the icon of the interface table under "<prefix>_<name>"
    // (or the name), else the translated caption and tip, the title, and the
    // click handler.
    void Init(const char* name, const char* prefix);
    // Appends an item with the default click handler: the name is kept as given
    // (a text of the program's), no caption.
    virtual void AddItem(const char* name);
    virtual void AddItem(const char* name, int userData);
    virtual int GetSelectedIndex() const { return m_iSelected; }
    virtual int GetNumItems() const { return static_cast<int>(m_arrItems.count); }
    // The item at the selected index (the caller keeps the index inside the items).
    virtual const Child& GetSelectedItem() const { return m_arrItems[static_cast<uint32_t>(m_iSelected)]; }
    // The first item of that name (compared without regard to case); -1 and false when none.
    virtual bool FindItem(const char* name, int& index) const;
    // Unfolds the options as buttons of the strip, or folds them when unfolded.
    void ToggleStrip();
    void Fold();
    // Selects an option by position, folds the strip and fires OnChangeValue.
    void SelectOption(int32_t index);

    static void OnDefaultClick(CQvEUIElement* sender, void* userData);
    // The default item handler: the clicked option becomes the selection.
    static void OnItemClick(CQvEUIElement* sender, void* userData);
    static void OnArrowClick(CQvEUIElement* sender, void* userData);
    static void OnNumberChange(CQvEUIElement* sender, void* userData);
    // The number being edited: the first child's.
    float GetEditedValue() const;

    // Raises the appearance from 0 and lays the unfolded strip out.
    void FrameMove(float dt) override;
    void Draw() override;
    // A left press or release on the button is taken from the open editor.
    bool OnInput(const SQvEUIInput& input) override;
    // Shown in the open editor's radial menu instead of the strip.
    bool ShowsItemsRadially() const;
    // The items as buttons of the editor's radial menu around this button,
    // or, when they are out, the radial menu closed.
    void ToggleRadialItems();

    CQvEUIElement* m_pScrollLeft = nullptr;
    CQvEUIElement* m_pScrollRight = nullptr;
    uint32_t m_uFirstVisible = 0;
    uint32_t m_uVisibleCount = 10;
    // Option buttons of the strip (arrows not counted) or the one input number.
    uint32_t m_uUnfoldedCount = 0;
    CQvEPropertyValue m_Value;
    TQvEDArray<Child> m_arrItems;
    int32_t m_iSelected = 0;
    // 0 when made, up to 1 as the button shows itself.
    float m_fAppear = 0.0f;
    CQvEString m_sTitle;
    CQvEString m_sText;
    // The icon of the interface table shown instead of a caption.
    bool m_bHasIcon = false;

private:
    // The option buttons of the strip, in order.
    TQvEDArray<CQvEUIElement*> m_arrStrip;
    // The item buttons this button put into the editor's radial menu.
    std::vector<CQvEUIElementRef> m_arrRadialItems;
};
