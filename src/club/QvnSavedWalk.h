#pragma once
// The two directions of a saved form. A saving class states its keys once,
// in a walk over them (a template on the direction), and the walk is run
// with a writer or a reader plugged in: the writer stores each value under
// its key, the reader takes it back. A null key means the node itself (an
// item of a list). Readers never add the keys they look for to the tree they
// read; a key that is missing reads as the walk's `missing` value.
#include <cstdint>
#include <type_traits>

#include "club/QvnMoney.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnDate.h"
#include "gamedata/QvnJObject.h"

class CQvnJugador;

class CQvnSavedWriter
{
public:
    static constexpr bool kReads = false;

    CQvnSavedWriter() = default;
    // The writers of other kinds made from a writer write with it: they add
    // the keys with its marks. Never copied, so none outlives it.
    CQvnSavedWriter(const CQvnSavedWriter&) = delete;
    CQvnSavedWriter& operator=(const CQvnSavedWriter&) = delete;

    // A key written only in some states: the writer visits it when it is
    // written, a reader always looks for it.
    static constexpr bool Keep(bool written) { return written; }
    // Views of the same walk for readers that read numbers otherwise: never
    // from saved text, integers as signed or unsigned whatever their stored
    // kind, or parsed from the node's text form.
    CQvnSavedWriter Numbers() const { return CQvnSavedWriter(m_pMarks); }
    CQvnSavedWriter Signed() const { return CQvnSavedWriter(m_pMarks); }
    CQvnSavedWriter Unsigned() const { return CQvnSavedWriter(m_pMarks); }
    CQvnSavedWriter Parsed() const { return CQvnSavedWriter(m_pMarks); }

    CQvnJObject* Node(CQvnJObject* n, const char* key) { return At(n, key); }
    // The item of a list under its index.
    CQvnJObject* Item(CQvnJObject* n, uint32_t i) { return n->AddItemAt(static_cast<int32_t>(i)); }

    template <class M> void Bool(CQvnJObject* n, const char* key, const M& v, bool /*missing*/ = false)
    {
        At(n, key)->SetBool(v != 0);
    }
    template <class M> void U8(CQvnJObject* n, const char* key, const M& v)
    {
        At(n, key)->SetUInt8(static_cast<uint8_t>(v));
    }
    template <class M> void U16(CQvnJObject* n, const char* key, const M& v)
    {
        At(n, key)->SetUInt16(static_cast<uint16_t>(v));
    }
    template <class M> void UInt(CQvnJObject* n, const char* key, const M& v, std::type_identity_t<M> /*missing*/ = M())
    {
        At(n, key)->SetUInt(static_cast<uint32_t>(v));
    }
    template <class M> void Int(CQvnJObject* n, const char* key, const M& v, std::type_identity_t<M> /*missing*/ = M())
    {
        At(n, key)->SetInt(static_cast<int32_t>(v));
    }
    void Int64(CQvnJObject* n, const char* key, const int64_t& v) { At(n, key)->SetInt64(v); }
    void Money(CQvnJObject* n, const char* key, const int64_t& v) { At(n, key)->SetInt64(v); }
    void Float(CQvnJObject* n, const char* key, const float& v, float /*missing*/ = 0.0f) { At(n, key)->SetFloat(v); }
    void Date(CQvnJObject* n, const char* key, const CQvnDate& v, const CQvnDate& /*missing*/ = CQvnDate())
    {
        At(n, key)->SetDate(v);
    }
    // Plain text, read back from any node.
    void Text(CQvnJObject* n, const char* key, const CQvEString& v) { At(n, key)->SetText(v.c_str()); }
    // Hashed text, read back from any node.
    void Hashed(CQvnJObject* n, const char* key, const CQvEString& v) { At(n, key)->SetString(v); }
    // Hashed text that only a text node gives back.
    void String(CQvnJObject* n, const char* key, const CQvEString& v) { At(n, key)->SetString(v); }

    // A list of records, one item each.
    template <class T, class F> void List(CQvnJObject* n, const char* key, const TQvEDArray<T>& items, F&& each)
    {
        CQvnJObject* list = At(n, key);
        list->Reset();
        for (const T& item : items)
            each(list->AddItem(), item);
    }
    // A fixed array, one item each; a short list reads as items missing.
    template <class T, class F> void Array(CQvnJObject* n, const char* key, const T* items, uint32_t count, F&& each)
    {
        CQvnJObject* list = At(n, key);
        list->Reset();
        for (uint32_t i = 0; i < count; ++i)
            each(list->AddItem(), items[i]);
    }
    // Footballers as their ids. Written, an empty slot ends the list
    // (`stopAtEmpty`) or is skipped; read, unknown ids are dropped and at
    // most `max` are taken.
    void Footballers(CQvnJObject* n, const char* key, const TQvEDArray<CQvnJugador*>& list, bool stopAtEmpty = false,
                     uint32_t max = UINT32_MAX);
    // An object with a saved form of its own (Serialize / Deserialize).
    template <class O, class... A> void Object(CQvnJObject* n, const char* key, O& o, A&&... /*args*/)
    {
        o.Serialize(At(n, key));
    }
    // The same, read back only from a saved game that holds it.
    template <class O> bool Optional(CQvnJObject* n, const char* key, O& o)
    {
        o.Serialize(At(n, key));
        return true;
    }

private:
    explicit CQvnSavedWriter(QvnCompSaved::CChildMarks* marks) : m_pMarks(marks) {}
    CQvnJObject* At(CQvnJObject* n, const char* key) const { return key ? m_pMarks->Get(n, key) : n; }

    // A footballer's or a club's keys are all new to his node: added without a search.
    mutable QvnCompSaved::CChildMarks m_marks;
    QvnCompSaved::CChildMarks* m_pMarks = &m_marks;
};

class CQvnSavedReader
{
public:
    static constexpr bool kReads = true;

    // `textIsNoNumber`: a number under a text node reads as missing instead
    // of being parsed.
    explicit CQvnSavedReader(bool textIsNoNumber = false) : m_bTextIsNoNumber(textIsNoNumber) {}
    // The readers of other kinds made from a reader read with it: they look
    // for the keys with its finder. Never copied, so none outlives it.
    CQvnSavedReader(const CQvnSavedReader&) = delete;
    CQvnSavedReader& operator=(const CQvnSavedReader&) = delete;

    static constexpr bool Keep(bool /*written*/) { return true; }
    CQvnSavedReader Numbers() const { return CQvnSavedReader(*this, true, EInts::Stored); }
    CQvnSavedReader Signed() const { return As(EInts::Signed); }
    CQvnSavedReader Unsigned() const { return As(EInts::Unsigned); }
    CQvnSavedReader Parsed() const { return As(EInts::Parsed); }

    CQvnJObject* Node(CQvnJObject* n, const char* key) { return At(n, key); }
    CQvnJObject* Item(CQvnJObject* n, uint32_t i) { return n ? n->FindChild(i) : nullptr; }

    template <class M> void Bool(CQvnJObject* n, const char* key, M& v, bool missing = false)
    {
        v = QvnCompSaved::As<bool>(At(n, key), missing) ? 1 : 0;
    }
    template <class M> void U8(CQvnJObject* n, const char* key, M& v)
    {
        v = static_cast<M>(Integer<uint32_t>(n, key, 0));
    }
    template <class M> void U16(CQvnJObject* n, const char* key, M& v)
    {
        v = static_cast<M>(Integer<uint32_t>(n, key, 0));
    }
    template <class M> void UInt(CQvnJObject* n, const char* key, M& v, std::type_identity_t<M> missing = M())
    {
        v = static_cast<M>(Integer<uint32_t>(n, key, static_cast<uint32_t>(missing)));
    }
    template <class M> void Int(CQvnJObject* n, const char* key, M& v, std::type_identity_t<M> missing = M())
    {
        v = static_cast<M>(Integer<int32_t>(n, key, static_cast<int32_t>(missing)));
    }
    void Int64(CQvnJObject* n, const char* key, int64_t& v) { v = Get<int64_t>(n, key, 0); }
    void Money(CQvnJObject* n, const char* key, int64_t& v) { v = QvnDineroLeido(Get<int64_t>(n, key, 0)); }
    void Float(CQvnJObject* n, const char* key, float& v, float missing = 0.0f) { v = Get<float>(n, key, missing); }
    void Date(CQvnJObject* n, const char* key, CQvnDate& v, const CQvnDate& missing = CQvnDate())
    {
        v = QvnCompSaved::As<CQvnDate>(At(n, key), missing);
    }
    void Text(CQvnJObject* n, const char* key, CQvEString& v) { v = QvnCompSaved::As<CQvEString>(At(n, key)); }
    void Hashed(CQvnJObject* n, const char* key, CQvEString& v) { Text(n, key, v); }
    void String(CQvnJObject* n, const char* key, CQvEString& v)
    {
        CQvnJObject* c = At(n, key);
        if (c && QvnCompSaved::IsText(c))
            v = c->GetString();
    }

    template <class T, class F> void List(CQvnJObject* n, const char* key, TQvEDArray<T>& items, F&& each)
    {
        items.SetCount(0);
        CQvnJObject* list = At(n, key);
        for (uint32_t i = 0; i < QvnCompSaved::NumChildren(list); ++i)
        {
            T item{};
            each(list->GetChildAt(i), item);
            items.Append(item);
        }
    }
    template <class T, class F> void Array(CQvnJObject* n, const char* key, T* items, uint32_t count, F&& each)
    {
        CQvnJObject* list = At(n, key);
        for (uint32_t i = 0; i < count; ++i)
            each(list ? list->GetChildAt(i) : nullptr, items[i]);
    }
    void Footballers(CQvnJObject* n, const char* key, TQvEDArray<CQvnJugador*>& list, bool stopAtEmpty = false,
                     uint32_t max = UINT32_MAX);
    template <class O, class... A> void Object(CQvnJObject* n, const char* key, O& o, A&&... args)
    {
        o.Deserialize(At(n, key), static_cast<A&&>(args)...);
    }
    template <class O> bool Optional(CQvnJObject* n, const char* key, O& o)
    {
        CQvnJObject* c = At(n, key);
        if (c)
            o.Deserialize(c);
        return c != nullptr;
    }

private:
    // How integers are read: as their stored kind, as signed, as unsigned, or
    // parsed from any node's text form.
    enum class EInts
    {
        Stored,
        Signed,
        Unsigned,
        Parsed
    };

    CQvnSavedReader(const CQvnSavedReader& with, bool textIsNoNumber, EInts ints)
        : m_bTextIsNoNumber(textIsNoNumber), m_eInts(ints), m_pFinder(with.m_pFinder)
    {
    }
    CQvnSavedReader As(EInts ints) const { return CQvnSavedReader(*this, m_bTextIsNoNumber, ints); }
    CQvnJObject* At(CQvnJObject* n, const char* key) const
    {
        return key ? (n ? m_pFinder->Find(n, CQvnJObject::HashKey(key)) : nullptr) : n;
    }
    template <class T> T Get(CQvnJObject* n, const char* key, T missing) const
    {
        CQvnJObject* c = At(n, key);
        return m_bTextIsNoNumber ? QvnCompSaved::AsNumber<T>(c, missing) : QvnCompSaved::As<T>(c, missing);
    }
    template <class T> T Integer(CQvnJObject* n, const char* key, T missing) const
    {
        switch (m_eInts)
        {
        case EInts::Signed: return static_cast<T>(Get<int32_t>(n, key, static_cast<int32_t>(missing)));
        case EInts::Unsigned: return static_cast<T>(Get<uint32_t>(n, key, static_cast<uint32_t>(missing)));
        case EInts::Parsed:
        {
            CQvnJObject* c = At(n, key);
            return c ? static_cast<T>(c->ParseUInt()) : missing;
        }
        default: return Get<T>(n, key, missing);
        }
    }

    bool m_bTextIsNoNumber;
    EInts m_eInts = EInts::Stored;
    // The keys of a footballer or a club are read in the order they were written.
    mutable QvnCompSaved::CInOrderFinder m_finder;
    QvnCompSaved::CInOrderFinder* m_pFinder = &m_finder;
};
