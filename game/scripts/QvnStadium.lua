-- The sample world's stadiums and sponsors: the rules the program reaches
-- through its stadium and sponsor objects. Methods that return several
-- values return them last first: the program reads them from the top of the
-- stack.

_serializable_metatables = rawget(_G, "_serializable_metatables") or {}
_serializable_metatables_inv = rawget(_G, "_serializable_metatables_inv") or {}

-- The week's walk over the slots steps with it directly.
local next = next

-- A class whose global, called, makes a new object with `nuevo`.
local function Clase(global, nombre, nuevo)
    local cls = rawget(_G, global) or {}
    cls.__index = cls
    setmetatable(cls, {
        __call = function(c, ...)
            return setmetatable(nuevo(...), c)
        end,
    })
    _serializable_metatables[cls] = nombre
    _serializable_metatables_inv[nombre] = cls
    return cls
end

-- Stadiums ---------------------------------------------------------------------

-- Facilities: levels 0 to 5, the weeks of works of each level.
local FACILITIES = {
    parking = { 2, 3, 4, 5, 6 },
    dep_piscina = { 3, 4, 5, 6, 8 },
    dep_gimnasio = { 2, 3, 4, 5, 6 },
    dep_centro = { 4, 5, 6, 8, 10 },
    ins_juveniles = { 4, 6, 8, 10, 12 },
    ins_scouting = { 2, 3, 4, 5, 6 },
    ins_psicologo = { 2, 3, 4, 5, 6 },
}

-- The club of each stadium, kept apart so that a saved stadium holds only
-- its own values (a loaded one is told its club by the program).
local owners = setmetatable({}, { __mode = "k" })

-- Slots of the four groups around the stadium.
local SLOTS = { 5, 6, 4, 6 }

Stadium = Clase("Stadium", "Stadium", function(equipo, nombre, aforo)
    local slots = {}
    for grupo = 1, #SLOTS do
        slots[grupo] = {}
    end
    -- A new stadium has its parking in the first slot of the first group.
    slots[1][1] = { nombre = "parking", obras = 0 }
    local aforo = tonumber(aforo) or 0
    local stadium = {
        nombre = nombre or "",
        aforo = aforo > 0 and aforo or 10000,
        precio = 40,
        asistencia = 0,
        porcentaje = 0,
        ingresos = 0,
        facilities = { parking = 1 },
        slots = slots,
        stands = { { level = 1 }, { level = 1 }, { level = 1 }, { level = 1 } },
    }
    owners[stadium] = equipo
    return stadium
end)

Stadium.Facilities = {}
for nombre, semanas in pairs(FACILITIES) do
    Stadium.Facilities[nombre] = { constructionWeeks = semanas }
end

function Stadium:GetEquipo()
    return owners[self]
end

function Stadium:GetName()
    return self.nombre
end

function Stadium:SetName(nombre)
    self.nombre = nombre
end

function Stadium:GetCapacity()
    return self.aforo
end

-- 1 to 5: how far the stadium has grown, its highest stand.
function Stadium:GetLevel()
    local nivel = 1
    for _, grada in ipairs(self.stands) do
        nivel = math.max(nivel, grada.level)
    end
    return math.min(nivel, 5)
end

-- 0 to 5: the pitch model of the stadium's competition level.
function Stadium:GetCompetitionLevel()
    local nivel = 0
    for _, grada in ipairs(self.stands) do
        nivel = math.max(nivel, grada.level)
    end
    return math.min(nivel + 2, 5)
end

function Stadium:GetUltimaAsistencia()
    return self.asistencia
end

function Stadium:GetUltimoPorcAsistencia()
    return self.porcentaje
end

function Stadium:SetUltimaAsistencia(asistencia, porcentaje)
    self.asistencia = asistencia
    self.porcentaje = porcentaje
end

function Stadium:GetPrecioEntrada()
    return self.precio
end

function Stadium:SetPrecioEntrada(precio)
    self.precio = precio
end

-- The level of a facility; for a tooltip (second argument true) the level
-- it is being built to while works go on.
function Stadium:GetFacility(nombre, tooltip)
    local nivel = self.facilities[nombre] or 0
    if tooltip then
        for _, grupo in ipairs(self.slots) do
            for _, slot in pairs(grupo) do
                if slot.nombre == nombre and slot.obras > 0 then
                    return nivel + 1
                end
            end
        end
    end
    return nivel
end

-- For a program that reads a level in the object itself: the field whose
-- table GetFacility reads (`self[field][nombre] or 0` when no tooltip is
-- asked), given only while the object's GetFacility is this file's.
local ClaseGetFacility = Stadium.GetFacility

function Stadium:TablaInstalaciones()
    if self.GetFacility == ClaseGetFacility then
        return "facilities"
    end
    return nil
end

function Stadium:GetNumSlots(grupo)
    return SLOTS[grupo] or 0
end

-- (name, weeks of works) of a slot; an empty name for an empty slot.
function Stadium:GetFacilityAtSlot(grupo, slot)
    local s = self.slots[grupo] and self.slots[grupo][slot]
    if not s then
        return "", 0
    end
    return s.nombre, s.obras
end

-- The works of a facility's next level, or nil when it cannot grow.
function Stadium:CanUpgradeFacility(nombre)
    local semanas = FACILITIES[nombre]
    local nivel = self.facilities[nombre] or 0
    if not semanas or nivel >= #semanas then
        return nil
    end
    return { constructionWeeks = semanas[nivel + 1] }
end

-- A stand's upgrades: seats added, weeks of works and weekly cost of each
-- level past the first; a stand at the last level grows no more.
local STAND_UPGRADES = {
    { capacity = 4000, constructionWeeks = 8, weeklyCost = 120000 },
    { capacity = 6000, constructionWeeks = 12, weeklyCost = 200000 },
}

-- The next upgrade of a stand (1 to 4), or nil while it is under works or
-- at its last level.
function Stadium:CanUpgradeStand(stand)
    local grada = self.stands[stand]
    if not grada or (grada.obras or 0) > 0 then
        return nil
    end
    local mejora = STAND_UPGRADES[grada.level]
    if not mejora then
        return nil
    end
    return { capacity = mejora.capacity, constructionWeeks = mejora.constructionWeeks, weeklyCost = mejora.weeklyCost }
end

-- The works queued on the stadium screen: stand upgrades (stand numbers)
-- and the slots' changes in the order they were made ({ "add" or "remove",
-- group, slot, facility }, groups and slots counted from 1).
function Stadium:ApplyWorks(gradas, cambios)
    for _, stand in ipairs(gradas or {}) do
        local mejora = self:CanUpgradeStand(stand)
        if mejora then
            self.stands[stand].obras = mejora.constructionWeeks
        end
    end
    -- A facility taken out and put back elsewhere keeps its level and works.
    local quitadas = {}
    for _, cambio in ipairs(cambios or {}) do
        local tipo, grupo, slot, nombre = cambio[1], cambio[2], cambio[3], cambio[4]
        local slots = self.slots[grupo]
        if slots and slot >= 1 and slot <= (SLOTS[grupo] or 0) and FACILITIES[nombre] then
            if tipo == "remove" then
                if slots[slot] and slots[slot].nombre == nombre then
                    quitadas[nombre] = slots[slot]
                    slots[slot] = nil
                end
            elseif tipo == "add" then
                local puesta = quitadas[nombre]
                quitadas[nombre] = nil
                if not puesta then
                    -- A new level of the facility: its works start where it is put.
                    for _, g in ipairs(self.slots) do
                        for k, f in pairs(g) do
                            if f.nombre == nombre then
                                g[k] = nil
                            end
                        end
                    end
                    local nivel = self.facilities[nombre] or 0
                    puesta = { nombre = nombre, obras = FACILITIES[nombre][nivel + 1] or 0 }
                end
                slots[slot] = puesta
            end
        end
    end
    -- Taken out and never put back: pulled down.
    for nombre in pairs(quitadas) do
        self.facilities[nombre] = nil
    end
end

-- The concept under which a stand's works are booked in the club's finances.
local STAND_WORKS_CONCEPT = "SCR_ESTADIO_OBRAS_GRADA"

-- A week of works: each facility and stand under works gets a week closer,
-- and every stand under works costs its club the upgrade's weekly cost (the
-- program names the club: a loaded stadium does not know it).
function Stadium:OnWeekChange(equipo)
    if equipo then
        owners[self] = equipo
    end
    -- The club's finances are asked for in a week of a stand's works only
    -- (most weeks have none).
    -- Walked as ipairs and pairs walk them, without a call of theirs for
    -- each step: every club's stadium has its week.
    local finanzas
    local gradas = self.stands
    local i = 1
    local grada = gradas[1]
    while grada ~= nil do
        local obras = grada.obras
        if obras and obras > 0 then
            local mejora = STAND_UPGRADES[grada.level]
            if mejora and finanzas == nil then
                local club = owners[self]
                finanzas = club and club:GetFinanzas() or false
            end
            if finanzas and mejora then
                finanzas:InsertGastoEstadio(mejora.weeklyCost, STAND_WORKS_CONCEPT)
            end
            grada.obras = grada.obras - 1
            if grada.obras == 0 then
                local mejora = STAND_UPGRADES[grada.level]
                grada.level = grada.level + 1
                self.aforo = self.aforo + (mejora and mejora.capacity or 0)
            end
        end
        i = i + 1
        grada = gradas[i]
    end
    local grupos = self.slots
    i = 1
    local grupo = grupos[1]
    while grupo ~= nil do
        for _, slot in next, grupo do
            if slot.obras > 0 then
                slot.obras = slot.obras - 1
                if slot.obras == 0 then
                    self.facilities[slot.nombre] = (self.facilities[slot.nombre] or 0) + 1
                end
            end
        end
        i = i + 1
        grupo = grupos[i]
    end
end

-- A home match's gate goes into the home club's finances, under the match's
-- competition.
function Stadium:AplicarIngresosPartido(asistencia, partido)
    local ingreso = asistencia * self.precio
    self.ingresos = self.ingresos + ingreso
    local club = partido and partido.equipoLocal or owners[self]
    local finanzas = club and club:GetFinanzas()
    if finanzas and partido then
        finanzas:InsertIngresoTaquilla(ingreso, asistencia, partido.competicion)
    end
end

function Stadium:AplicarIngresosPartidoAjeno(asistencia, partido)
    self.ingresos = self.ingresos + asistencia * self.precio
end

-- The 3-D description, returned last field first: main model, surroundings,
-- the four grass textures and their blend, the four stands, an extra model,
-- five kept names, and each stand's upgrade model and whether it can be
-- upgraded.
function Stadium:GetModelInfo()
    local grada = { "Stadium\\Grada_1", "Stadium\\Grada_2", "Stadium\\Grada_3", "Stadium\\Grada_4" }
    local info = {
        "Stadium\\Estadio_Base", "", "Stadium\\Entorno", "",
        "Stadium\\Cesped_01_A", "Stadium\\Cesped_01_B", "Stadium\\Cesped_01_C", "Stadium\\Cesped_01_D", 0.5,
        grada[1], "", grada[2], "", grada[3], "", grada[4], "",
        "", "", "", "", "", "",
    }
    for i = 1, 4 do
        info[#info + 1] = grada[i]
        info[#info + 1] = self:CanUpgradeStand(i) ~= nil
    end
    local reversed = {}
    for i = #info, 1, -1 do
        reversed[#reversed + 1] = info[i]
    end
    return unpack(reversed)
end

-- A final's venue among the candidates: the clubs are the program's own
-- objects, so the first candidate hosts it.
function Stadium.ChooseStadium(equipos, n)
    return equipos[1]
end

-- Sponsors ---------------------------------------------------------------------

Sponsor = Clase("Sponsor", "Sponsor", function(user)
    return { temporadas = 0 }
end)

function Sponsor:HasSponsor()
    return self.contrato ~= nil
end

-- A new season's contract: the next name of the list, with its bonuses.
function Sponsor:GenerateSponsorsSeason()
    local nombres = rawget(Sponsor, "Names") or { "QvSport" }
    self.temporadas = self.temporadas + 1
    local nombre = nombres[(self.temporadas - 1) % #nombres + 1]
    self.contrato = {
        nombre = nombre,
        valor = self.temporadas,
        semanal = 50000,
        victoria = 20000,
        camiseta = 500000,
        campeonato = 1000000,
        total = 0,
        pagado = false,
    }
end

function Sponsor:GetWeeklyObjectiveBonus()
    return self.contrato and self.contrato.semanal or 0
end

function Sponsor:GetDailyVictoryBonus()
    return self.contrato and self.contrato.victoria or 0
end

function Sponsor:GetTShirtBonus()
    local c = self.contrato
    if not c or c.pagado then
        return 0
    end
    c.pagado = true
    return c.camiseta
end

function Sponsor:ResetSponsor()
    self.contrato = nil
end

function Sponsor:OnWeekChange()
    if self.contrato then
        self.contrato.total = self.contrato.total + self.contrato.semanal
    end
end

function Sponsor:ReassignSponsors()
end

-- The contract, last field first: (paid, five amounts, value, name).
function Sponsor:GetSponsorC()
    local c = self.contrato
    if not c then
        return false, 0, 0, 0, 0, 0, 0, ""
    end
    return c.pagado, c.total, c.campeonato, c.camiseta, c.victoria, c.semanal, c.valor, c.nombre
end
