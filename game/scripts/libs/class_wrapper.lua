-- How the program's classes look to the scripts. The program registers each
-- class as a table holding its methods, `_name`, `__index` and, for classes
-- with properties, `_getters` and `_setters`; Wrap and Extend give such a
-- class its property syntax: obj.x reads through the getter, obj.x = v
-- writes through the setter. WrapEnum turns an enumeration's declaration
-- text into a table of names and numbers.
local M = {}
class_wrapper = M

-- The getter or setter of a property, looked up along the base classes.
local function find_accessor(cls, field, key)
    local c = cls
    while c do
        local list = rawget(c, field)
        if list then
            local f = rawget(list, key)
            if f then
                return f
            end
        end
        c = getmetatable(c)
    end
    return nil
end

-- A method or class function, looked up along the base classes.
local function find_member(cls, key)
    local c = cls
    while c do
        local v = rawget(c, key)
        if v ~= nil then
            return v
        end
        c = getmetatable(c)
    end
    return nil
end

local function add_properties(cls)
    cls.__index = function(obj, key)
        local getter = find_accessor(cls, "_getters", key)
        if getter then
            return getter(obj)
        end
        -- An object shows its class's functions and values, never the
        -- class's own tables: every object of the class shares them, and a
        -- mod's object must not lead to the game's.
        local member = find_member(cls, key)
        if type(member) == "table" then
            return nil
        end
        return member
    end
    cls.__newindex = function(obj, key, value)
        local setter = find_accessor(cls, "_setters", key)
        if setter then
            setter(obj, value)
        else
            rawset(obj, key, value)
        end
    end
end

function M.Wrap(cls)
    add_properties(cls)
    return cls
end

function M.Extend(cls, base)
    add_properties(cls)
    return cls
end

-- "A = 0, B, C = 0x10," : numbered from 0 or from the value given, each one
-- more than the one before; a trailing comma is allowed.
function M.WrapEnum(text)
    local enum = {}
    local nextValue = 0
    for item in string.gmatch(text, "[^,]+") do
        local name, value = string.match(item, "^%s*([%w_]+)%s*=%s*(%S+)%s*$")
        if not name then
            name = string.match(item, "^%s*([%w_]+)%s*$")
        end
        if name then
            if value then
                nextValue = tonumber(value) or nextValue
            end
            enum[name] = nextValue
            nextValue = nextValue + 1
        end
    end
    return enum
end

-- Makes every enumerator of every exported enumeration a global of its own.
function M.SetGlobalEnums()
    local types = Enum and Enum.Types
    if not types then
        return
    end
    for _, enum in pairs(types) do
        for name, value in pairs(enum) do
            rawset(_G, name, value)
        end
    end
end

return M
