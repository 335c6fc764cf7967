#pragma once

#include "store/RecordLine.h"
#include "store/StoreText.h"

#include <QCollator>

#include <string>
#include <string_view>
#include <vector>

// A plain model of what the program should hold: the rows as shown, what the
// file holds, and how the rows are ordered.
class TableReference {
public:
    TableReference();

    std::vector<trenvik::RecordFields> shown;
    std::vector<trenvik::RecordFields> saved;
    bool fileExists = false;
    std::string password;
    bool modified = false;

    void open();
    void add(trenvik::RecordFields fields);
    void edit(int row, trenvik::RecordFields fields);
    void remove(std::vector<int> rows);
    void clickHeading(int column);
    // False when there is nothing to save (the file keeps its table).
    bool save();
    int find(int first, int column, std::string_view needle) const;
    bool hasId(std::string_view id) const;

    static trenvik::StringList linesOf(const std::vector<trenvik::RecordFields>& rows);

private:
    bool idLess(std::string_view a, std::string_view b) const;
    void sortById();
    int placeAmong(std::string_view id, const std::vector<trenvik::RecordFields>& rows) const;

    QCollator m_collator;
    int m_sortColumn = -1;
    bool m_descending = false;
};
