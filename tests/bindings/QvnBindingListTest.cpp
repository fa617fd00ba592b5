// Every bound function of every class and library the program registers,
// handed the numbers a hostile script would hand it, over the sample world
// and an interface: none may reach undefined behaviour (the sanitizers stop
// the test at the first), crash or hang. The errors the functions raise are
// the scripts' own business and are caught.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../ui/UITestSupport.h"
#include "bindings/SampleBindingWorld.h"

namespace {

class QvnBindingListTest : public SampleBindingWorld
{
protected:
    qvtest::CUIFixture m_tUI;
};

// The objects of each class are found from a few roots and what their
// getters, and their Get methods without arguments, give.
const char kHostile[] = R"LUA(
local hostile = {0, -1, 1, -2147483648, 2147483647, 4294967296, -4294967297, 1e300, -1e300, 0/0, 1/0, -1/0, 0.5, -0.5}
-- Functions whose work is the harness's: ending the program, the game's
-- files and programs, another game, and what frees a value twice.
local skipped = {Quit = true, RunProcess = true, LoadPartida = true, SavePartida = true, LoadMod = true,
  __gc = true, __index = true, __newindex = true, start_debug = true, load_scripts = true}
local classes, pool = {}, {}
for name, value in pairs(_G) do
  if type(value) == "table" and rawget(value, "_name") == name then classes[#classes + 1] = name end
end
table.sort(classes)
local function classOf(v)
  if type(v) ~= "table" or rawget(v, "_self") == nil then return nil end
  local mt = getmetatable(v)
  return mt and rawget(mt, "_name")
end
local function keep(v)
  local c = classOf(v)
  if c then
    pool[c] = pool[c] or {}
    if #pool[c] < 3 then pool[c][#pool[c] + 1] = v end
    return
  end
  if type(v) == "table" then
    for i = 1, math.min(#v, 3) do keep(v[i]) end
  end
end
local function try(f, ...) local ok, a, b = pcall(f, ...) if ok then keep(a) keep(b) end end
try(Equipo.Get, 1001) try(Equipo.GetCurrent) try(qvn.GetCurrentUser) try(qvn.Calendario) try(qvn.GetCurrentEquipo)
try(Liga.Get, 0) try(Copa.Get, 0) try(Empleado.Get, 0) try(Empleado.Get, 1) try(Empleado.Get, 2) try(Empleado.Get, 3)
try(Vector2.New, 1, 2) try(Box2.New, 0, 0, 1, 1) try(Color.New, 1, 1, 1, 1) try(Profile.GetProfiles)
try(Profile.New, Profile.NewSaveprofile("Ana"))
try(Profile.GetCurrentProfile)
local function first(class) return pool[class] and pool[class][1] end
-- Every class's New in the forms the interface's classes take, and every
-- library function with nothing and with an element.
for pass = 1, 2 do
  local element, player, team = first("UIElement"), first("Jugador"), first("Equipo")
  for _, name in ipairs(classes) do
    local new = rawget(_G[name], "New")
    if type(new) == "function" then
      try(new) try(new, 0, 0, 100, 50) try(new, 0, 0, 100, 50, "x")
      if player then try(new, player) end
      if team then try(new, team) end
    end
  end
  for _, library in ipairs({"UI", "Anim", "qvn"}) do
    for key, f in pairs(_G[library] or {}) do
      if type(f) == "function" and not skipped[key] then try(f) if element then try(f, element) end end
    end
  end
end
-- Three rounds of the getters and of the Get methods of what was found.
for round = 1, 3 do
  for _, name in ipairs(classes) do
    for _, object in ipairs(pool[name] or {}) do
      local getters = rawget(_G[name], "_getters")
      for key, getter in pairs(getters or {}) do try(getter, object) end
      for key, f in pairs(_G[name]) do
        if type(key) == "string" and key:sub(1, 3) == "Get" and type(f) == "function" and not skipped[key] then
          try(f, object) try(f, object, 0) try(f, object, 1)
        end
      end
    end
  end
end
local found, calls = 0, 0
for _, name in ipairs(classes) do if pool[name] then found = found + 1 end end
-- Each function with every hostile number in each place it may read one.
for _, name in ipairs(classes) do
  local class = _G[name]
  local objects = pool[name] or {}
  local members = {}
  for key, f in pairs(class) do
    if type(key) == "string" and type(f) == "function" and not skipped[key] then members[#members + 1] = key end
  end
  table.sort(members)
  for _, key in ipairs(members) do
    for _, h in ipairs(hostile) do
      local f = rawget(class, key)
      if type(f) == "function" then
        for _, object in ipairs(objects) do
          pcall(f, object, h, h, h, h, h, h)
          pcall(f, object, h)
          pcall(f, object, 1, h)
          calls = calls + 3
        end
        pcall(f, h, h, h, h, h)
        calls = calls + 1
      end
    end
  end
  local setters = rawget(class, "_setters")
  for key, setter in pairs(setters or {}) do
    for _, object in ipairs(objects) do
      for _, h in ipairs(hostile) do pcall(setter, object, h) calls = calls + 1 end
    end
  end
end
local missing = {}
for _, name in ipairs(classes) do if not pool[name] then missing[#missing + 1] = name end end
rawset(_G, "HOSTILE_MISSING", table.concat(missing, " "))
rawset(_G, "HOSTILE_RESULT", #classes .. " " .. found .. " " .. calls)
)LUA";

// The libraries (qvn, UI, Anim, utils_lib, ...) take the numbers as their arguments.
const char kLibraries[] = R"LUA(
local hostile = {0, -1, -2147483648, 2147483647, 1e300, 0/0, 1/0, -1/0}
local skipped = {Quit = true, RunProcess = true, LoadPartida = true, SavePartida = true, LoadMod = true}
local libraries = {"qvn", "UI", "Anim", "utils_lib", "QvnImageAtlas", "Steam"}
local calls = 0
for _, name in ipairs(libraries) do
  local lib = _G[name]
  if type(lib) == "table" then
    local members = {}
    for key, f in pairs(lib) do
      if type(key) == "string" and type(f) == "function" and not skipped[key] then members[#members + 1] = key end
    end
    table.sort(members)
    for _, key in ipairs(members) do
      for _, h in ipairs(hostile) do
        pcall(lib[key], h, h, h, h, h, h)
        pcall(lib[key], h)
        calls = calls + 2
      end
    end
  end
end
rawset(_G, "LIBRARY_CALLS", calls)
)LUA";

TEST_F(QvnBindingListTest, EveryBoundFunctionTakesHostileNumbers)
{
    StartSeason();
    // What the functions raise, and what they report through the host, is
    // theirs: only the run's own result counts.
    m_host.Run(kHostile);
    const std::string result = m_host.Eval("HOSTILE_RESULT");
    SCOPED_TRACE(result + "; no object of: " + m_host.Eval("HOSTILE_MISSING"));
    // classes, classes with an object found, calls
    int classes = 0, found = 0, calls = 0;
    ASSERT_EQ(std::sscanf(result.c_str(), "%d %d %d", &classes, &found, &calls), 3);
    EXPECT_GT(classes, 90);
    EXPECT_GT(found, 85);
    EXPECT_GT(calls, 20000);
    m_host.Run(kLibraries);
    EXPECT_GT(std::stoi(m_host.Eval("LIBRARY_CALLS")), 1000);
    // The game plays on.
    EXPECT_EQ(m_host.Eval("Equipo.Get(1001) ~= nil"), "true");
}

} // namespace
