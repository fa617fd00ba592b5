// Explanation text: a small markup laid out as labels and icons.
//   "$title" ... "$normal"  a title, 1.25 times the scale, in white, until "$normal"
//   "''" ... "''"           a marked passage (the second colour)
//   "'''" ... "'''"         a strong passage (the third colour)
//   "*" at a line's start   a bullet, the paragraph indented after it
//   "$help(text)"           the text as a key cap
//   "$ii(name)"             the interface image of that name, inline
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIImageLookup.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kTitleScale = 1.25f;
constexpr float kBulletSide = 15.0f;
constexpr float kKeyPadding = 4.0f;

enum class EToken
{
    Word,
    Space,
    NewLine,
    Bullet,
    Help,
    Icon
};

struct SToken
{
    EToken kind;
    std::string text;
    // 0 normal, 1 marked, 2 strong.
    int style;
    bool title;
};

bool At(const char* p, const char* mark) { return std::strncmp(p, mark, std::strlen(mark)) == 0; }

bool AtMark(const char* p)
{
    return At(p, "$title") || At(p, "$normal") || At(p, "''") || At(p, "$help(") || At(p, "$ii(") || At(p, "\\n");
}

std::vector<SToken> Tokenize(const char* text)
{
    std::vector<SToken> tokens;
    int style = 0;
    bool title = false;
    bool lineStart = true;
    const char* p = text ? text : "";
    while (*p)
    {
        if (At(p, "$title"))
        {
            title = true;
            p += 6;
        }
        else if (At(p, "$normal"))
        {
            title = false;
            style = 0;
            p += 7;
        }
        else if (At(p, "'''"))
        {
            style = style == 2 ? 0 : 2;
            p += 3;
        }
        else if (At(p, "''"))
        {
            style = style == 1 ? 0 : 1;
            p += 2;
        }
        else if (At(p, "$help(") || At(p, "$ii("))
        {
            const bool help = At(p, "$help(");
            p += help ? 6 : 4;
            const char* close = std::strchr(p, ')');
            const size_t n = close ? static_cast<size_t>(close - p) : std::strlen(p);
            tokens.push_back({help ? EToken::Help : EToken::Icon, std::string(p, n), style, title});
            p += n + (close ? 1 : 0);
            lineStart = false;
        }
        else if (*p == '\n' || At(p, "\\n"))
        {
            tokens.push_back({EToken::NewLine, {}, style, title});
            p += *p == '\n' ? 1 : 2;
            lineStart = true;
        }
        else if (*p == ' ' || *p == '\t' || *p == '\r')
        {
            tokens.push_back({EToken::Space, {}, style, title});
            ++p;
        }
        else if (*p == '*' && lineStart)
        {
            tokens.push_back({EToken::Bullet, {}, style, title});
            ++p;
            if (*p == ' ')
                ++p;
            lineStart = false;
        }
        else
        {
            const char* start = p;
            while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && (p == start || !AtMark(p)))
                ++p;
            tokens.push_back({EToken::Word, std::string(start, static_cast<size_t>(p - start)), style, title});
            lineStart = false;
        }
    }
    return tokens;
}

// Lays the tokens out line by line, one label per run of one style.
class CLayout
{
public:
    CLayout(CQvEUIElement* parent, float x, float y, CQvEFont* font, bool ownFont, float scale,
            const CQvEColor* colours, float lineStep, float iconScale, TQvEDArray<CQvEUIElement*>* labels)
        : m_pParent(parent), m_fLeft(x), m_fIndent(x), m_fX(x), m_fY(y), m_pFont(font), m_bOwnFont(ownFont),
          m_fScale(scale), m_pColours(colours), m_fLineStep(lineStep), m_fIconScale(iconScale), m_pLabels(labels)
    {
        m_fRight = parent && parent->m_fWidth > 0.0f ? parent->m_fWidth : FLT_MAX;
        m_tBox = CQvEBox2(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
    }

    void Run(const std::vector<SToken>& tokens)
    {
        for (const SToken& t : tokens)
            switch (t.kind)
            {
            case EToken::Word: Word(t); break;
            case EToken::Space: m_bSpace = true; break;
            case EToken::NewLine:
                Flush();
                NewLine();
                m_fIndent = m_fLeft;
                m_fX = m_fLeft;
                break;
            case EToken::Bullet: Bullet(t); break;
            case EToken::Help: Help(t); break;
            case EToken::Icon: Icon(t); break;
            }
        Flush();
    }

    CQvEBox2 Box() const { return m_tBox.min.x <= m_tBox.max.x ? m_tBox : CQvEBox2(m_fLeft, m_fY, m_fLeft, m_fY); }

private:
    float ScaleOf(const SToken& t) const { return t.title ? m_fScale * kTitleScale : m_fScale; }
    float Width(const std::string& text, float scale) const
    {
        return m_pFont && !text.empty() ? m_pFont->GetTextWidth(text.c_str()) * scale : 0.0f;
    }
    float LineHeight(float scale) const { return m_pFont ? m_pFont->GetLineHeight() * scale : m_fLineStep; }
    CQvEColor ColourOf(const SToken& t) const { return t.title ? CQvEColor(1, 1, 1, 1) : m_pColours[t.style]; }

    void NewLine()
    {
        m_fY += m_fLineHeight > m_fLineStep ? m_fLineHeight : m_fLineStep;
        m_fLineHeight = 0.0f;
        m_bSpace = false;
    }

    // Room for an item of that width on this line, else a new line at the
    // indent; returns the gap of a pending space before the item.
    float Place(float width, float spaceWidth)
    {
        const float gap = m_bSpace && m_fX > m_fIndent ? spaceWidth : 0.0f;
        m_bSpace = false;
        if (m_fX > m_fIndent && m_fX + gap + width > m_fRight)
        {
            Flush();
            NewLine();
            m_fX = m_fIndent;
            return 0.0f;
        }
        return gap;
    }

    void Add(CQvEUIElement* e)
    {
        m_pParent->AddElement(e);
        m_tBox.Join(CQvEBox2(e->m_vPos.x, e->m_vPos.y, e->m_vPos.x + e->m_fWidth, e->m_vPos.y + e->m_fHeight));
        const float h = e->m_fHeight;
        m_fLineHeight = h > m_fLineHeight ? h : m_fLineHeight;
    }

    CQvEUILabel* MakeLabel(const std::string& text, float x, float scale, const CQvEColor& colour)
    {
        auto* label = new CQvEUILabel(x, m_fY, Width(text, scale), LineHeight(scale), text.c_str());
        label->m_uTextGravityX = CQvEUIElement::GRAVITY_LEFT;
        label->m_uTextGravityY = CQvEUIElement::GRAVITY_TOP;
        for (float& pad : label->m_aPadding)
            pad = 0.0f;
        label->m_fTextScaleX = label->m_fTextScaleY = scale;
        if (m_bOwnFont)
            label->m_pFont = m_pFont;
        label->SetColor(colour.ToARGB());
        if (m_pLabels)
            m_pLabels->Append(label);
        return label;
    }

    void Flush()
    {
        if (m_sRun.empty())
            return;
        Add(MakeLabel(m_sRun, m_fRunX, m_fRunScale, m_tRunColour));
        m_sRun.clear();
    }

    void Word(const SToken& t)
    {
        const float scale = ScaleOf(t);
        const CQvEColor colour = ColourOf(t);
        if (!m_sRun.empty() && (scale != m_fRunScale || !(colour == m_tRunColour)))
            Flush();
        const float width = Width(t.text, scale);
        const float gap = Place(width, Width(" ", scale));
        if (m_sRun.empty())
        {
            m_fX += gap;
            m_fRunX = m_fX;
            m_fRunScale = scale;
            m_tRunColour = colour;
        }
        else
        {
            if (gap > 0.0f)
                m_sRun += ' ';
            m_fX += gap;
        }
        m_sRun += t.text;
        m_fX += width;
    }

    void Inline(CQvEUIElement* e, float scale)
    {
        Flush();
        m_fX += Place(e->m_fWidth, Width(" ", scale));
        e->m_vPos = CQvEVector2(m_fX, m_fY);
        Add(e);
        m_fX += e->m_fWidth;
    }

    void Bullet(const SToken& t)
    {
        Flush();
        const float scale = ScaleOf(t);
        auto* bullet =
            new CQvEUIIcon(m_fX, m_fY + (LineHeight(scale) - kBulletSide) * 0.5f, kBulletSide, kBulletSide, nullptr);
        CQvEUIImage& on = bullet->GetOrCreateState("on");
        on.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
        on.m_tColorFill = ColourOf(t);
        Add(bullet);
        m_fX += kBulletSide + Width(" ", scale);
        m_fIndent = m_fX;
        m_bSpace = false;
    }

    void Help(const SToken& t)
    {
        const float scale = ScaleOf(t);
        CQvEUILabel* key = MakeLabel(t.text, 0.0f, scale, m_pColours[2]);
        key->m_fWidth += 2.0f * kKeyPadding;
        key->m_uTextGravityX = CQvEUIElement::GRAVITY_CENTRE;
        CQvEUIImage& on = key->GetOrCreateState("on");
        on.m_uPaint = CQvEUIImage::PAINT_BOX;
        on.m_tColorBorder = m_pColours[2];
        on.m_iBorderWidth = 1;
        Inline(key, scale);
    }

    void Icon(const SToken& t)
    {
        const float scale = ScaleOf(t);
        auto* icon = new CQvEUIIcon();
        CQvEUIImage& on = icon->GetOrCreateState("on");
        on.m_Bitmap = t.text.c_str();
        SQvEUINamedImage image;
        if (QvEUIFindImage(t.text.c_str(), image) && image.m_pTexture)
        {
            on.GetFrame(0).m_tTexture = *image.m_pTexture;
            on.GetFrame(0).m_tTexRect = image.m_tTexRect;
            icon->m_fWidth = image.m_fWidth * m_fIconScale;
            icon->m_fHeight = image.m_fHeight * m_fIconScale;
        }
        else
            icon->m_fWidth = icon->m_fHeight = LineHeight(scale);
        Inline(icon, scale);
    }

    CQvEUIElement* m_pParent;
    float m_fLeft, m_fIndent, m_fX, m_fY, m_fRight = FLT_MAX;
    CQvEFont* m_pFont;
    bool m_bOwnFont;
    float m_fScale;
    const CQvEColor* m_pColours;
    float m_fLineStep, m_fIconScale;
    TQvEDArray<CQvEUIElement*>* m_pLabels;
    CQvEBox2 m_tBox;
    float m_fLineHeight = 0.0f;
    bool m_bSpace = false;
    std::string m_sRun;
    float m_fRunX = 0.0f, m_fRunScale = 1.0f;
    CQvEColor m_tRunColour;
};

} // namespace

void CQvEUIElement::CreateExplanation(const char* text, CQvEUIElement* parent, CQvEBox2& outBox, float x, float y,
                                      TQvEDArray<CQvEUIElement*>* outLabels, const char* fontName, float scale,
                                      const CQvEColor& normal, const CQvEColor& marked, const CQvEColor& strong,
                                      float lineStep, float iconScale)
{
    outBox = CQvEBox2(x, y, x, y);
    if (!parent)
        return;
    // The interface's own lookup: its fonts, the application's, then the named faces ("h4").
    CQvEFont* font = nullptr;
    if (fontName && *fontName)
    {
        if (g_pQvEUI)
            font = g_pQvEUI->FindFont(fontName);
        else if (g_pfnQvEUIFindFont)
            font = g_pfnQvEUIFindFont(fontName);
        if (!font)
            font = CQvEFont::GetNamed(fontName);
    }
    const bool ownFont = font != nullptr;
    if (!font)
        font = g_pQvEUI ? g_pQvEUI->m_pDefaultFont : nullptr;
    const CQvEColor colours[3] = {normal, marked, strong};
    CLayout layout(parent, x, y, font, ownFont, scale, colours, lineStep, iconScale, outLabels);
    layout.Run(Tokenize(text));
    outBox = layout.Box();
}

CQvEString CQvEUIElement::UnformatExplanation(const char* text)
{
    std::string out;
    for (const SToken& t : Tokenize(text))
        switch (t.kind)
        {
        case EToken::Word:
        case EToken::Help: out += t.text; break;
        case EToken::Space: out += ' '; break;
        case EToken::NewLine: out += '\n'; break;
        case EToken::Bullet:
        case EToken::Icon: break;
        }
    return CQvEString(out.c_str());
}
