#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Lua/LuaTestHost.h"
#include "Lua/QvnLua2JObject.h"
#include "Lua/QvnLuaSerializableObject.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"

namespace {
// Deep equality and a few script-side conventions the conversion relies on.
const char kScriptsLua2JObject[] = R"(
function deq(a, b)
  if type(a) ~= type(b) then return false end
  if type(a) ~= 'table' then return a == b end
  if getmetatable(a) ~= getmetatable(b) then return false end
  for k, v in pairs(a) do if not deq(v, b[k]) then return false end end
  for k, v in pairs(b) do if a[k] == nil then return false end end
  return true
end

Point = {}
Point.__index = Point
Point._serialize = function(p) return p.x, p.name end
Point._deserialize = function(mt, x, name)
  deserialized = {mt = mt, x = x, name = name}
  return setmetatable({x = x, name = name}, mt)
end
Tagged = {}
_serializable_metatables = {[Point] = 'Point', [Tagged] = 'Tagged'}
_serializable_metatables_inv = {Point = Point, Tagged = Tagged, x = 'the fixed object'}

made = 0
deserialized = false
week = 0
function Counter() made = made + 1; return {n = made} end
)";

class QvnLua2JObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvnJObject::SyncMemory();
        CQvnJObject::FreeMemory_bc();
        host.Start();
        ASSERT_EQ(host.Run(kScriptsLua2JObject), "");
    }
    void TearDown() override
    {
        CQvnJObject::FreeMemory();
        CQvnJObject::SyncMemory();
    }

    // Encodes the value of a Lua expression.
    void EncodeExpression(const std::string& expression, CQvnJObject& node)
    {
        LuaRunString(("encode_me = " + expression).c_str());
        lua_getglobal(host.L(), "encode_me");
        const int top = lua_gettop(host.L());
        QvnLua2JObject::Encode(&node);
        EXPECT_EQ(lua_gettop(host.L()), top);
        lua_pop(host.L(), 1);
    }

    // Decodes the node into the global `decoded`.
    bool DecodeToGlobal(CQvnJObject& node)
    {
        const int top = lua_gettop(host.L());
        if (!QvnLua2JObject::Decode(&node))
        {
            EXPECT_EQ(lua_gettop(host.L()), top);
            return false;
        }
        EXPECT_EQ(lua_gettop(host.L()), top + 1);
        lua_setglobal(host.L(), "decoded");
        return true;
    }

    static int Kind(CQvnJObject& node)
    {
        CQvnJObject* header = node.FindChild(0);
        return header ? header->ReadInt("type", -1) : -1;
    }

    CLuaTestHost host;
};
} // namespace

TEST_F(QvnLua2JObjectTest, ArrayTableEncodesKeyValuePairs)
{
    CQvnJParam node;
    EncodeExpression("{10, 20}", node);
    EXPECT_EQ(node.GetType(), CQvnJObject::E_ARRAY);
    EXPECT_EQ(Kind(node), QvnLua2JObject::KIND_TABLE);
    ASSERT_EQ(node.GetNumChildren(), 5u);
    const double expected[] = {1.0, 10.0, 2.0, 20.0};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(node.GetChildAt(i + 1)->GetType(), CQvnJObject::E_DOUBLE);
        EXPECT_EQ(node.GetChildAt(i + 1)->GetDouble(), expected[i]);
    }
    ASSERT_TRUE(DecodeToGlobal(node));
    EXPECT_EQ(host.Eval("deq(decoded, {10, 20})"), "true");
}

TEST_F(QvnLua2JObjectTest, ValuesThatCannotBeStoredAreLeftOut)
{
    CQvnJParam node;
    EncodeExpression("{a = true}", node);
    ASSERT_EQ(node.GetNumChildren(), 3u);
    EXPECT_EQ(node.GetChildAt(1)->GetType(), CQvnJObject::E_HASHED);
    EXPECT_STREQ(node.GetChildAt(1)->GetString().c_str(), "a");
    EXPECT_EQ(node.GetChildAt(2)->GetType(), CQvnJObject::E_BOOL);

    // A function last leaves two untyped children, which decoding skips.
    CQvnJParam withFunction;
    EncodeExpression("{1, 2, print}", withFunction);
    ASSERT_EQ(withFunction.GetNumChildren(), 7u);
    EXPECT_EQ(withFunction.GetChildAt(5)->GetType(), CQvnJObject::E_NONE);
    EXPECT_EQ(withFunction.GetChildAt(6)->GetType(), CQvnJObject::E_NONE);
    ASSERT_TRUE(DecodeToGlobal(withFunction));
    EXPECT_EQ(host.Eval("deq(decoded, {1, 2})"), "true");

    // Values that are not stored at all leave the node as it was.
    for (const char* expression : {"print", "nil", "coroutine.create(print)"})
    {
        CQvnJParam untouched;
        EncodeExpression(expression, untouched);
        EXPECT_EQ(untouched.GetType(), CQvnJObject::E_NONE) << expression;
        EXPECT_FALSE(DecodeToGlobal(untouched)) << expression;
    }
}

TEST_F(QvnLua2JObjectTest, ObjectsTravelByTheirConventions)
{
    // A fixed object: only its reference.
    CQvnJParam ref;
    EncodeExpression("{_serialize_ref = 'x', big = {1, 2, 3}}", ref);
    EXPECT_EQ(Kind(ref), QvnLua2JObject::KIND_STATIC_REF);
    EXPECT_EQ(ref.GetNumChildren(), 1u);
    EXPECT_STREQ(ref.GetChildAt(0)->GetChild("_static_ref")->GetString().c_str(), "x");
    ASSERT_TRUE(DecodeToGlobal(ref));
    EXPECT_EQ(host.Eval("decoded"), "the fixed object");

    // An object that serialises itself, under its registered metatable.
    CQvnJParam point;
    EncodeExpression("setmetatable({x = 1, name = 'b', cache = {}}, Point)", point);
    EXPECT_EQ(Kind(point), QvnLua2JObject::KIND_SERIALIZED);
    ASSERT_EQ(point.GetNumChildren(), 3u);
    EXPECT_EQ(point.GetChildAt(1)->GetDouble(), 1.0);
    EXPECT_STREQ(point.GetChildAt(2)->GetString().c_str(), "b");
    EXPECT_STREQ(point.GetChildAt(0)->GetChild("mt")->GetString().c_str(), "Point");
    ASSERT_TRUE(DecodeToGlobal(point));
    EXPECT_EQ(host.Eval("deserialized.mt == Point and deserialized.x == 1 and deserialized.name == 'b'"), "true");
    EXPECT_EQ(host.Eval("getmetatable(decoded) == Point and decoded.x"), "1");

    // A plain table keeps a registered metatable by name.
    CQvnJParam tagged;
    EncodeExpression("setmetatable({7}, Tagged)", tagged);
    ASSERT_TRUE(DecodeToGlobal(tagged));
    EXPECT_EQ(host.Eval("getmetatable(decoded) == Tagged and decoded[1]"), "7");

    // Names the scripts no longer know: a plain table loses its metatable,
    // an object comes back as nil.
    host.Run("_serializable_metatables_inv = {}");
    ASSERT_TRUE(DecodeToGlobal(tagged));
    EXPECT_EQ(host.Eval("getmetatable(decoded) == nil and decoded[1]"), "7");
    ASSERT_TRUE(DecodeToGlobal(point));
    EXPECT_EQ(host.Eval("decoded"), "nil");
}

TEST_F(QvnLua2JObjectTest, KeysComeBackAsTheyWent)
{
    CQvnJParam node;
    EncodeExpression("{[2.75] = 'a', [true] = 'b', [-3] = 'c', ['4'] = 'd', [{1}] = 'e'}", node);
    ASSERT_TRUE(DecodeToGlobal(node));
    EXPECT_EQ(host.Eval("decoded[2]"), "a");
    EXPECT_EQ(host.Eval("decoded[2.75]"), "nil");
    EXPECT_EQ(host.Eval("decoded[true]"), "b");
    EXPECT_EQ(host.Eval("decoded[-3]"), "c");
    EXPECT_EQ(host.Eval("decoded['4']"), "d");
    EXPECT_EQ(
        host.Eval(
            "(function() for k, v in pairs(decoded) do if type(k) == 'table' then return k[1] .. v end end end)()"),
        "1e");
}

TEST_F(QvnLua2JObjectTest, CloneCopiesDeeplyAndRefusesEndlessTables)
{
    EXPECT_EQ(host.Eval("(function() local t = {a = {1, 'x', false}, [5] = 'five'} local c = QvnLua2JObject.Clone(t) "
                        "return c ~= t and c.a ~= t.a and deq(c, t) end)()"),
              "true");
    EXPECT_EQ(host.Eval("QvnLua2JObject.Clone(print) == print"), "true");
    EXPECT_EQ(host.Eval("QvnLua2JObject.Clone('text')"), "text");
    EXPECT_EQ(host.Eval("QvnLua2JObject.Clone(nil)"), "nil");

    // A table that holds itself comes back without that reference.
    EXPECT_EQ(host.Eval("(function() local t = {1, 2} t.self = t t.inner = {back = t, v = 3} "
                        "local c = QvnLua2JObject.Clone(t) "
                        "return c.self == nil and c.inner.back == nil and c.inner.v == 3 and c[2] == 2 end)()"),
              "true");
    // Shared (not cyclic) tables are stored twice.
    EXPECT_EQ(host.Eval("(function() local s = {1} local c = QvnLua2JObject.Clone({s, s}) "
                        "return c[1] ~= c[2] and deq(c[1], c[2]) end)()"),
              "true");
    // Nesting deeper than the limit is cut off, not followed without end.
    EXPECT_EQ(host.Eval("(function() local t = {} local p = t for i = 1, 500 do p.n = {} p = p.n end "
                        "local c = QvnLua2JObject.Clone(t) local d = 0 while c.n do c = c.n d = d + 1 end "
                        "return d end)()"),
              std::to_string(QvnLua2JObject::MAX_DEPTH - 1));
}

TEST_F(QvnLua2JObjectTest, ScriptErrorsInConventionsAreReported)
{
    host.Run("Broken = {_serialize = function() error('no save') end, "
             "_deserialize = function() error('no load') end} "
             "_serializable_metatables[Broken] = 'Broken' _serializable_metatables_inv.Broken = Broken");
    const size_t before = CLuaTestHost::ErrorCount();
    CQvnJParam node;
    EncodeExpression("{keep = 1, lost = setmetatable({}, Broken)}", node);
    EXPECT_EQ(CLuaTestHost::ErrorsContaining("no save"), 1u);
    ASSERT_TRUE(DecodeToGlobal(node));
    EXPECT_EQ(host.Eval("decoded.keep == 1 and decoded.lost == nil"), "true");

    // A stored object whose _deserialize fails comes back as nil.
    CQvnJParam stored;
    EncodeExpression("setmetatable({}, Point)", stored);
    stored.GetChildAt(0)->GetChild("mt")->SetString("Broken");
    ASSERT_TRUE(DecodeToGlobal(stored));
    EXPECT_EQ(host.Eval("decoded"), "nil");
    EXPECT_EQ(CLuaTestHost::ErrorCount(), before + 2);

    // Missing convention tables count as "not found".
    host.Run("_serializable_metatables = nil _serializable_metatables_inv = nil");
    CQvnJParam plain;
    EncodeExpression("setmetatable({1}, Tagged)", plain);
    ASSERT_TRUE(DecodeToGlobal(plain));
    EXPECT_EQ(host.Eval("getmetatable(decoded) == nil and decoded[1]"), "1");
}

TEST_F(QvnLua2JObjectTest, TablesSurviveTheBinaryDump)
{
    CQvnJObject::Preallocate(100);
    CQvnJObject::ClearHashedStrings();
    CQvnJObject root;
    EncodeExpression("{name = 'Ca\xF1"
                     "ada', n = -2.5, list = {1, 'two', {three = 3}}, on = false, "
                     "obj = setmetatable({x = 4, name = 'p'}, Point), fixed = {_serialize_ref = 'x'}}",
                     root);
    FILE* file = std::tmpfile();
    ASSERT_GT(CQvnJObjectSerializer::Dump(root, file), 0);
    rewind(file);
    CQvnJObject::ClearHashedStrings();
    CQvnJObject loaded;
    ASSERT_TRUE(CQvnJObjectSerializer::Load(loaded, file));
    fclose(file);
    ASSERT_TRUE(DecodeToGlobal(loaded));
    EXPECT_EQ(host.Eval("deq(decoded, {name = 'Ca\xF1"
                        "ada', n = -2.5, list = {1, 'two', {three = 3}}, on = false, "
                        "obj = setmetatable({x = 4, name = 'p'}, Point), fixed = 'the fixed object'})"),
              "true");
}

TEST_F(QvnLua2JObjectTest, HandlesSaveAndLoadTheirObjects)
{
    host.Run("before = false after = false");
    CQvnLuaSerializableObject handle("Counter");
    CQvnJParam node;
    ASSERT_TRUE(handle.Serialize(&node));
    EXPECT_EQ(Kind(node), QvnLua2JObject::KIND_TABLE);

    host.Run("before = nil");
    handle.GetRef()->Push(host.L());
    lua_setglobal(host.L(), "before");
    ASSERT_TRUE(handle.Deserialize(&node));
    EXPECT_EQ(host.Eval("made"), "1");
    handle.GetRef()->Push(host.L());
    lua_setglobal(host.L(), "after");
    EXPECT_EQ(host.Eval("after ~= before and after.n"), "1");

    // Nothing to load: the error names the factory, and a fresh object is made.
    CQvnJParam empty;
    EXPECT_FALSE(handle.Deserialize(&empty));
    EXPECT_TRUE(handle.HasObject());
    EXPECT_EQ(host.Eval("made"), "2");
    bool reported = false;
    for (const std::string& line : CLuaTestHost::Output())
        reported |= line == "Se produjo un error al cargar el objeto Counter";
    EXPECT_TRUE(reported);

    // A handle without object leaves the node as it was.
    CQvnLuaSerializableObject none;
    CQvnJParam untouched;
    EXPECT_FALSE(none.Serialize(&untouched));
    EXPECT_EQ(untouched.GetType(), CQvnJObject::E_NONE);
}

TEST_F(QvnLua2JObjectTest, EventTableFunctionsAreCalled)
{
    host.Run("Events = {WeekChange = function(a, b) week = a + b end}");
    CQvnScriptCall call(PushLuaEventTable("WeekChange"));
    call.Args().PushNumber(2);
    call.Args().PushNumber(3);
    EXPECT_TRUE(call.Run());
    EXPECT_EQ(host.Eval("week"), "5");

    const size_t before = CLuaTestHost::ErrorCount();
    CQvnScriptCall missing(PushLuaEventTable("NoSuchEvent"));
    EXPECT_FALSE(missing.Run());
    EXPECT_EQ(CLuaTestHost::ErrorCount(), before + 1);
}

// The same table saves as the same bytes however it was filled: a table's
// own order of keys follows its history, the saved order does not.
TEST_F(QvnLua2JObjectTest, TheSameTableEncodesToTheSameBytesWhateverItsHistory)
{
    auto bytes = [](CQvnJObject& node) {
        FILE* file = std::tmpfile();
        CQvnJObjectSerializer::Dump(node, file);
        std::string out(static_cast<size_t>(std::ftell(file)), '\0');
        std::rewind(file);
        out.resize(std::fread(out.data(), 1, out.size(), file));
        std::fclose(file);
        return out;
    };
    ASSERT_EQ(host.Run("function filled(up, churn)\n"
                       "  local t = {}\n"
                       "  if churn then for i = 1, 300 do t['x' .. i] = i end end\n"
                       "  for k = 1, 40 do local i = up and k or 41 - k; t['k' .. i] = {n = i, [i] = true} end\n"
                       "  t[3] = 'three' t[1.5] = 'half' t[false] = 0\n"
                       "  if churn then for i = 1, 300 do t['x' .. i] = nil end end\n"
                       "  return t\n"
                       "end"),
              "");
    CQvnJObject a, b, c;
    EncodeExpression("filled(true, false)", a);
    EncodeExpression("filled(false, true)", b);
    EncodeExpression("filled(false, false)", c);
    const std::string first = bytes(a);
    EXPECT_GT(first.size(), 400u);
    EXPECT_EQ(bytes(b), first);
    EXPECT_EQ(bytes(c), first);
    // And it comes back whole.
    ASSERT_TRUE(DecodeToGlobal(b));
    EXPECT_EQ(host.Eval("decoded.k7.n + decoded.k40.n"), "47");
    EXPECT_EQ(host.Eval("decoded[3] .. decoded[false]"), "three0");
}

// A table's pairs are found by key, as the first child holding it, also when
// the children are not in their keys' order: one out of place, and a key
// that comes twice, decode as their first holders say.
TEST_F(QvnLua2JObjectTest, PairsOutOfTheirPlaceAreFoundByKey)
{
    CQvnJParam node;
    node.AddItemAt(0)->GetChild("type")->SetInt(QvnLua2JObject::KIND_TABLE);
    node.AddItemAt(3)->SetString("first");
    node.AddItemAt(2)->SetDouble(2.0);
    node.AddItemAt(3)->SetString("second");
    node.AddItemAt(4)->SetDouble(4.0);
    node.AddItemAt(1)->SetString("one");
    ASSERT_TRUE(DecodeToGlobal(node));
    EXPECT_EQ(host.Eval("decoded.first"), "4");
    EXPECT_EQ(host.Eval("decoded.second"), "nil");
    EXPECT_EQ(host.Eval("decoded.one"), "2");

    // In their places, every pair is there.
    CQvnJParam inOrder;
    inOrder.AddItemAt(0)->GetChild("type")->SetInt(QvnLua2JObject::KIND_TABLE);
    const char* keys[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i)
    {
        inOrder.AddItemAt(2 * i + 1)->SetString(keys[i]);
        inOrder.AddItemAt(2 * i + 2)->SetDouble(i + 1.0);
    }
    ASSERT_TRUE(DecodeToGlobal(inOrder));
    EXPECT_EQ(host.Eval("deq(decoded, {a = 1, b = 2, c = 3})"), "true");
}

// A table encoded into a node that already holds items takes them as
// GetItem does, by key, whatever their places: the header at key 0, the first
// pair's key at key 1 (here the third child) and its value at key 2.
TEST_F(QvnLua2JObjectTest, EncodingIntoANodeWithItemsTakesThemByKey)
{
    CQvnJParam node;
    node.AddItemAt(0);
    node.AddItemAt(2);
    node.AddItemAt(1);
    EncodeExpression("{10, 20}", node);
    ASSERT_EQ(node.GetNumChildren(), 5u);
    const uint32_t keys[] = {0, 2, 1, 3, 4};
    const double values[] = {0.0, 10.0, 1.0, 2.0, 20.0};
    for (uint32_t i = 1; i < 5; ++i)
    {
        EXPECT_EQ(node.GetChildAt(i)->GetKey(), keys[i]) << i;
        EXPECT_EQ(node.GetChildAt(i)->GetDouble(), values[i]) << i;
    }
    EXPECT_EQ(Kind(node), QvnLua2JObject::KIND_TABLE);
    ASSERT_TRUE(DecodeToGlobal(node));
    EXPECT_EQ(host.Eval("deq(decoded, {10, 20})"), "true");
}

// The keys of a table being encoded stay alive while its values run a class's
// _serialize, which here takes the other pairs out of the table and collects
// the garbage: the pairs taken out are left out, nothing else is lost.
TEST_F(QvnLua2JObjectTest, KeysOutliveAConventionThatEmptiesTheTable)
{
    ASSERT_EQ(host.Run("Eraser = {}\n"
                       "Eraser._serialize = function(e)\n"
                       "  for k in pairs(victim) do if k ~= first then victim[k] = nil end end\n"
                       "  collectgarbage('collect')\n"
                       "  return 7\n"
                       "end\n"
                       "_serializable_metatables[Eraser] = 'Eraser'\n"
                       "first = 'a' .. string.rep('x', 40)\n"
                       "victim = {[first] = setmetatable({}, Eraser)}\n"
                       "for i = 1, 20 do victim['b' .. i .. string.rep('y', 40)] = i end"),
              "");
    CQvnJParam node;
    EncodeExpression("victim", node);
    // The header, the one pair left and the two untyped children the pairs
    // taken out leave behind.
    ASSERT_EQ(node.GetNumChildren(), 5u);
    EXPECT_EQ(node.GetChildAt(3)->GetType(), CQvnJObject::E_NONE);
    EXPECT_EQ(node.GetChildAt(4)->GetType(), CQvnJObject::E_NONE);
    EXPECT_STREQ(node.GetChildAt(1)->GetString().c_str(), host.Eval("first").c_str());
    CQvnJObject* value = node.GetChildAt(2);
    EXPECT_EQ(Kind(*value), QvnLua2JObject::KIND_SERIALIZED);
    ASSERT_NE(value->FindChild(1), nullptr);
    EXPECT_EQ(value->FindChild(1)->GetDouble(), 7.0);
}

// A table of more keys than the stack can hold while it is encoded is
// encoded whole, in the same order as a small one.
TEST_F(QvnLua2JObjectTest, TablesOfManyKeysEncodeWhole)
{
    ASSERT_EQ(host.Run("big = {}\n"
                       "for i = 1, 9000 do big['k' .. i] = i end\n"
                       "for i = 1, 3000 do big[i] = -i end"),
              "");
    CQvnJParam node;
    EncodeExpression("big", node);
    ASSERT_EQ(node.GetNumChildren(), 1u + 2u * 12000u);
    // Numbers first, in their order, then the texts in theirs.
    EXPECT_EQ(node.GetChildAt(1)->GetDouble(), 1.0);
    EXPECT_EQ(node.GetChildAt(2)->GetDouble(), -1.0);
    EXPECT_EQ(node.GetChildAt(2 * 3000 - 1)->GetDouble(), 3000.0);
    EXPECT_STREQ(node.GetChildAt(2 * 3000 + 1)->GetString().c_str(), "k1");
    EXPECT_STREQ(node.GetChildAt(2 * 3000 + 3)->GetString().c_str(), "k10");
    ASSERT_TRUE(DecodeToGlobal(node));
    EXPECT_EQ(host.Eval("deq(decoded, big)"), "true");
}
