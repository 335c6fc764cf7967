#include "tests/app/TableReference.h"

#include "core/CodePage.h"
#include "core/ColumnSortCompare.h"
#include "core/DbcsSearch.h"

#include <QLocale>

#include <algorithm>

using namespace trenvik;

TableReference::TableReference() : m_collator(QLocale(QLocale::Japanese, QLocale::Japan)) {
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
}

bool TableReference::idLess(std::string_view a, std::string_view b) const {
    const int c = m_collator.compare(CodePage::ToUnicode(a), CodePage::ToUnicode(b));
    // IDs the collator calls equal are told apart by their bytes, so only identical IDs tie.
    return c != 0 ? c < 0 : a < b;
}

void TableReference::sortById() {
    std::stable_sort(shown.begin(), shown.end(),
                     [this](const RecordFields& a, const RecordFields& b) { return idLess(a[0], b[0]); });
    m_sortColumn = -1;
}

// After every row whose ID is not greater.
int TableReference::placeAmong(std::string_view id, const std::vector<RecordFields>& rows) const {
    int place = 0;
    while (place < static_cast<int>(rows.size()) && !idLess(id, rows[place][0])) {
        ++place;
    }
    return place;
}

void TableReference::open() {
    shown = saved;
    sortById();
    modified = false;
}

void TableReference::add(RecordFields fields) {
    modified = true;
    if (m_sortColumn >= 0) {
        shown.push_back(std::move(fields));
        sortById();
        return;
    }
    const int place = placeAmong(fields[0], shown);
    shown.insert(shown.begin() + place, std::move(fields));
}

void TableReference::edit(int row, RecordFields fields) {
    modified = true;
    // Compared before the move overwrites the old ID. A row whose ID stays the same keeps its
    // place, even under a heading sort.
    const bool idChanged = shown[row][0] != fields[0];
    shown[row] = std::move(fields);
    if (!idChanged) {
        return;
    }
    if (m_sortColumn >= 0) {
        sortById();
        return;
    }
    // The row comes out first, so its place is counted among the others: A of A, B, C renamed to D
    // gets place 2 among B, C.
    RecordFields moved = std::move(shown[row]);
    shown.erase(shown.begin() + row);
    const int place = placeAmong(moved[0], shown);
    shown.insert(shown.begin() + place, std::move(moved));
}

void TableReference::remove(std::vector<int> rows) {
    if (rows.empty()) {
        return;
    }
    modified = true;
    // Highest row first, so an erase does not shift the rows still to go: {1, 3} erases 3, then 1.
    // A row may be listed only once.
    std::sort(rows.rbegin(), rows.rend());
    for (const int row : rows) {
        shown.erase(shown.begin() + row);
    }
}

void TableReference::clickHeading(int column) {
    // Worked out before m_sortColumn changes: a second click on the same heading descends, a third
    // ascends again, and another heading starts ascending.
    m_descending = column == m_sortColumn && !m_descending;
    m_sortColumn = column;
    std::stable_sort(shown.begin(), shown.end(), [&](const RecordFields& a, const RecordFields& b) {
        const int c = CompareCells(a[column], b[column], '.');
        return m_descending ? c > 0 : c < 0;
    });
}

bool TableReference::save() {
    if (shown.empty()) {
        return false;
    }
    saved = shown;
    fileExists = true;
    modified = false;
    return true;
}

int TableReference::find(int first, int column, std::string_view needle) const {
    for (int row = first; row < static_cast<int>(shown.size()); ++row) {
        const std::string& value = shown[row][column];
        // An empty needle looks for an empty cell instead of matching every row.
        if (needle.empty() ? value.empty() : DbcsContains(value, needle)) {
            return row;
        }
    }
    return -1;
}

bool TableReference::hasId(std::string_view id) const {
    return std::any_of(shown.begin(), shown.end(), [id](const RecordFields& r) { return r[0] == id; });
}

StringList TableReference::linesOf(const std::vector<RecordFields>& rows) {
    StringList lines;
    for (const auto& row : rows) {
        lines.push_back(RecordLine::write(row));
    }
    return lines;
}
