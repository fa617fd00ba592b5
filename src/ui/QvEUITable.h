// The icons, slider settings and marker models of the interface's tables.
// The table made last is the current one, which the toolkit's icon lookups use.
#pragma once

#include <cstdint>
#include <map>

#include "core/QvECase.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEGenericObject.h"
#include "render/textures/QvETexture.h"
#include "ui/QvEUIImage.h"

class CQvEUITable : public CQvEGenericObject
{
public:
    class IconData
    {
    public:
        CQvEString m_Name;
        CQvEBox2 m_tTexCoords{0.0f, 0.0f, 0.0f, 0.0f};
        CQvETexture m_tTexture;
        uint32_t m_uPaint = 0;
    };

    class SliderData
    {
    public:
        CQvEString m_Name;
        float m_fMinValue = 0.0f;
        float m_fMaxValue = 0.0f;
        float m_fIncValue = 0.0f;
    };

    CQvEUITable();
    ~CQvEUITable() override;

    // The icons' names are indexed again after the fields were read.
    void ReInit() override;
    // The icon of that name (upper-cased, cut to 64 characters); null when the table has none.
    const IconData* FindIcon(const char* name) const;
    // The icon of that name, else the default icon.
    const IconData& GetIconOrDefault(const char* name) const;
    // Makes the image show the icon: its texture and part, with its paint (a bitmap when it names none).
    static void SetImageToIcon(CQvEUIImage& image, const IconData& icon);
    // Draws the named icon (else the default one) over a rectangle of layout units.
    void DrawIcon(const char* name, const CQvEBox2& box, float alpha = 1.0f) const;

    // The current table; null when no scene holds one.
    static CQvEUITable* s_pCurrent;
    static int32_t s_iType;

    TQvEDArray<IconData> m_arrIcons;
    TQvEDArray<SliderData> m_arrSliderData;
    IconData m_tIconDefault;
    IconData m_tIconBall;
    CQvEString m_ModelX;
    CQvEString m_ModelArrow;
    CQvEString m_ModelArrowObject;

private:
    // The icons' keys (the last 64 characters of the name, upper-cased) to
    // their positions in m_arrIcons, in key order; the first of a name wins.
    class IconMap
    {
    public:
        struct Key
        {
            char m_acName[65];
        };
        struct KeyOrder
        {
            bool operator()(const Key& a, const Key& b) const { return KeyLess64(a.m_acName, b.m_acName); }
        };
        void Clear() { m_map.clear(); }
        bool Empty() const { return m_map.empty(); }
        void Add(const char* name, uint32_t index);
        // The lower bound of the key, then equality; null when no icon has it.
        const uint32_t* Find(const Key& key) const;

    private:
        std::map<Key, uint32_t, KeyOrder> m_map;
    };

    void IndexIcons() const;
    mutable IconMap m_mapIcons;
    mutable uint32_t m_uIndexedCount = 0;
};
