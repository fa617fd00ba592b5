-- The small part of a utility library that the game's scripts use: string
-- helpers, made methods of every string by stringx.import().
stringx = stringx or {}

function stringx.split(s, sep)
    local parts = {}
    sep = sep or "%s"
    for piece in string.gmatch(s, "([^" .. sep .. "]+)") do
        parts[#parts + 1] = piece
    end
    return parts
end

function stringx.strip(s)
    return (string.gsub(s, "^%s*(.-)%s*$", "%1"))
end

function stringx.startswith(s, prefix)
    return string.sub(s, 1, #prefix) == prefix
end

function stringx.endswith(s, suffix)
    return suffix == "" or string.sub(s, -#suffix) == suffix
end

function stringx.import()
    for name, fn in pairs(stringx) do
        if name ~= "import" and string[name] == nil then
            string[name] = fn
        end
    end
end

return { stringx = stringx }
