// A table's sort as a player meets it in the program's window: each sortable
// column header clicked, the sort arrow at that header's right edge, the rows'
// cells of the column in one order and then, at the second click, in the
// other, and the first rows' cells read by OCR as the screen report says they
// show. A screen with two tables names the table whose headers are meant: its
// headers and its arrow are the ones inside its box.
#pragma once

#include "app/ScreenDriver.h"
#include "app/ScreenText.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace qvapp {

// A table's row as the report shows it, with the named elements whose centre lies in it (its cells).
struct SRow
{
    SReportedElement row;
    std::vector<SReportedElement> cells;
    std::optional<SReportedElement> Cell(const std::string& name) const
    {
        for (const SReportedElement& c : cells)
            if (c.name == name)
                return c;
        return std::nullopt;
    }
};

// The rows whose name starts with the prefix, top to bottom.
inline std::vector<SRow> Rows(const SScreenReport& r, const std::string& prefix)
{
    std::vector<SRow> rows;
    for (const SReportedElement& e : r.elements)
        if (e.name.rfind(prefix, 0) == 0)
            rows.push_back(SRow{e, {}});
    std::stable_sort(rows.begin(), rows.end(), [](const SRow& a, const SRow& b) { return a.row.y < b.row.y; });
    for (const SReportedElement& e : r.elements)
        for (SRow& row : rows)
            if (e.name.rfind(prefix, 0) != 0 && e.CentreY() >= row.row.y && e.CentreY() < row.row.y + row.row.height &&
                e.CentreX() >= row.row.x && e.CentreX() < row.row.x + row.row.width)
                row.cells.push_back(e);
    return rows;
}

// A caption's digits as a number ("1.250.000 €" is 1250000); -1 without any.
inline long long Number(const std::string& caption)
{
    long long n = -1;
    for (const char c : caption)
        if (c >= '0' && c <= '9')
            n = (n < 0 ? 0 : n * 10) + (c - '0');
    return n;
}

// A sortable column: its field (the header "cabecera_<field>", the row's cell "<field>") and whether it holds
// numbers.
struct SColumn
{
    const char* field;
    bool number;
};
struct STable
{
    const char* screen;
    const char* rows;
    std::vector<SColumn> columns;
    // The table's element where the screen has more than one table with the same headers.
    const char* table = nullptr;
};

class CTableSort
{
public:
    explicit CTableSort(CScreenDriver& driver) : m_rDriver(driver) {}

    // Each sortable header of the table clicked twice: the arrow at that header, the column's values in one
    // order and then in the other (for numbers, falling one way and rising the other), and the first rows'
    // cells of the column read by OCR from the window as the report says they show. False with the reason.
    bool SortsByEachHeader(const STable& table)
    {
        for (const SColumn& column : table.columns)
        {
            const std::string header = std::string("cabecera_") + column.field;
            // The name's header goes round four orders: A to Z, the best first, Z to A, the worst first.
            const bool name = std::string(column.field) == "nombre";
            const int clicks = name ? 3 : 2;
            std::vector<std::string> orders[2];
            int directions[2] = {0, 0};
            for (int click = 0; click < clicks; ++click)
            {
                const std::string which = header + " clicked " + std::to_string(click + 1) + " times";
                if (!Press(header, table.table))
                    return Fail(std::string(table.screen) + " has no " + header + In(table));
                const std::vector<SRow> rows = SteadyRows(table.rows);
                const SScreenReport r = m_rDriver.Report();
                const std::optional<SReportedElement> head = Inside(r, header, table.table),
                                                      arrow = Inside(r, "sort_arrow", table.table);
                if (!head || !arrow || arrow->CentreX() < head->x + head->width - 4 ||
                    arrow->x > head->x + head->width + 4)
                    return Fail(which + In(table) + ": the arrow is not at its right edge:" + Shown(r));
                if (name && click == 1)
                    continue;
                const int kept = click ? 1 : 0;
                std::vector<long long> numbers;
                for (const SRow& row : rows)
                {
                    const std::optional<SReportedElement> cell = row.Cell(column.field);
                    if (!cell)
                        return Fail(which + ": " + row.row.name + " has no cell " + column.field);
                    orders[kept].push_back(cell->caption);
                    numbers.push_back(Number(cell->caption));
                }
                if (rows.size() < 2)
                    return Fail(which + In(table) + ": fewer than two rows");
                if (column.number)
                {
                    const bool falls = std::is_sorted(numbers.rbegin(), numbers.rend());
                    const bool rises = std::is_sorted(numbers.begin(), numbers.end());
                    if (!falls && !rises)
                        return Fail(which + In(table) + ": the numbers are in no order: " + Joined(orders[kept]));
                    directions[kept] = falls && rises ? 0 : falls ? -1 : 1;
                }
                // Numbers and names: what tesseract reads well in a cell (a country's code sits by its flag).
                std::string failure;
                if ((column.number || name) && !ReadsFirstCells(rows, column.field, column.number, failure))
                    return Fail(which + In(table) + ": " + failure);
            }
            std::vector<std::string> reversed(orders[0].rbegin(), orders[0].rend());
            if (orders[1] != reversed)
                return Fail(header + In(table) + ": the last click did not turn the first one's order round: " +
                            Joined(orders[0]) + " then " + Joined(orders[1]));
            if (column.number && directions[0] == directions[1] && directions[0] != 0)
                return Fail(header + In(table) + ": both clicks sorted the same way");
        }
        return true;
    }

    // The pointer (the program draws its own, and a row under it lights up) at the window's left edge.
    void PointerAway()
    {
        m_rDriver.MoveTo(1, m_rDriver.Height() - 2);
        m_rDriver.Settle(4);
    }

    // The last failure, for the check that met it.
    bool Fail(const std::string& why)
    {
        m_sFailure = why;
        return false;
    }
    std::string m_sFailure;

private:
    // The first shown element of that name, inside the table's box when one is named.
    static std::optional<SReportedElement> Inside(const SScreenReport& r, const std::string& name, const char* table,
                                                  size_t* index = nullptr)
    {
        const std::optional<SReportedElement> box = table ? r.Find(table) : std::nullopt;
        if (table && !box)
            return std::nullopt;
        for (size_t i = 0;; ++i)
        {
            const std::optional<SReportedElement> e = r.Find(name, i);
            if (!e)
                return std::nullopt;
            if (!box || (e->CentreX() >= box->x && e->CentreX() < box->x + box->width && e->CentreY() >= box->y &&
                         e->CentreY() < box->y + box->height))
            {
                if (index)
                    *index = i;
                return e;
            }
        }
    }
    // A click on the header once it shows and the screen takes clicks.
    bool Press(const std::string& name, const char* table)
    {
        size_t index = 0;
        const SScreenReport r = m_rDriver.WaitFor(
            [&](const SScreenReport& now) { return now.valid && !now.locked && Inside(now, name, table); }, 30s);
        return Inside(r, name, table, &index) && !r.locked && m_rDriver.Click(name, index);
    }
    static std::string In(const STable& table) { return table.table ? std::string(" in ") + table.table : ""; }

    // The table's rows once two reports some frames apart agree.
    std::vector<SRow> SteadyRows(const std::string& prefix)
    {
        auto column = [&](const std::vector<SRow>& rows) {
            std::vector<std::string> texts;
            for (const SRow& row : rows)
            {
                texts.push_back(row.row.name + " " + std::to_string(row.row.y));
                for (const SReportedElement& cell : row.cells)
                    texts.back() += "|" + cell.caption;
            }
            return texts;
        };
        std::vector<SRow> last = Rows(m_rDriver.Report(), prefix);
        for (int i = 0; i < 20; ++i)
        {
            m_rDriver.Settle(4);
            std::vector<SRow> now = Rows(m_rDriver.Report(), prefix);
            if (column(now) == column(last) && !now.empty())
                return now;
            last = now;
        }
        return last;
    }

    // The first two rows' cells of the field read by OCR as their captions say; of a number only its digits
    // (small type's thousands dots are too small a mark for tesseract).
    bool ReadsFirstCells(const std::vector<SRow>& rows, const std::string& field, bool number, std::string& failure)
    {
        PointerAway();
        const SShot shot = m_rDriver.Shot();
        for (size_t i = 0; i < std::min<size_t>(2, rows.size()); ++i)
        {
            const std::optional<SReportedElement> cell = rows[i].Cell(field);
            std::string read;
            std::string wanted = cell ? cell->caption : std::string();
            if (number)
                wanted.erase(std::remove_if(wanted.begin(), wanted.end(), [](char c) { return c < '0' || c > '9'; }),
                             wanted.end());
            if (!wanted.empty() && !ShowsText(shot, BoxOf(*cell), wanted, 1, &read))
            {
                SaveShot(shot, ("sort_" + field + ".png").c_str());
                failure = "row " + std::to_string(i + 1) + "'s " + field + " '" + wanted + "' read as '" + read +
                          "' at " + std::to_string(cell->x) + "," + std::to_string(cell->y) + " " +
                          std::to_string(cell->width) + "x" + std::to_string(cell->height);
                return false;
            }
        }
        return true;
    }
    static std::string Joined(const std::vector<std::string>& texts)
    {
        std::string out;
        for (const std::string& t : texts)
            out += (out.empty() ? "" : ", ") + t;
        return out;
    }

    CScreenDriver& m_rDriver;
};

} // namespace qvapp
