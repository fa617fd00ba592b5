-- The help texts of the program's classes: the program fills the global
-- QvnHelp table; enumerations are added here by name.
QvnHelp = rawget(_G, "QvnHelp") or {}

function QvnHelp.Add(name, value)
    local lines = {""}
    if type(value) == "table" then
        lines = {}
        for key, number in pairs(value) do
            lines[#lines + 1] = tostring(key) .. " = " .. tostring(number)
        end
        table.sort(lines)
    end
    rawset(QvnHelp, name, lines)
end

-- The table of exported enumeration types; it must exist before the program
-- exports the first enumeration.
Enum = rawget(_G, "Enum") or {}
Enum.Types = Enum.Types or {}

return QvnHelp
