#pragma once
// The base of every table row: the row id from the first cell and the row's position in its
// table, and the interfaces the table store and the screens read rows through.
#include <string>

#include "game/data/JsonData.h"
#include "game/data/tables/ITableSerializer.h"

class ITableTemplateBase {
public:
    virtual ~ITableTemplateBase() = default;
    virtual int TemplateId() const = 0;
    virtual int LineIndex() const = 0;
    virtual void MapData(ITableSerializer& serializer) = 0;
};

// Rows with a name column.
class ITableTemplateEnum {
public:
    virtual ~ITableTemplateEnum() = default;
    virtual std::string EnumString() const = 0;
    virtual std::string Comment() const = 0;
};

// A row that names the row it follows, for the ordered-chain lookup of the table store.
template <class T>
class IPreOrdered {
public:
    virtual ~IPreOrdered() = default;
    virtual T Current() const = 0;
    virtual T Pre() const = 0;
};

class TableTemplateBase : public ITableTemplateBase, public IData {
public:
    explicit TableTemplateBase(int lineIndex) : _lineIndex(lineIndex) {}

    int TemplateId() const final { return _templateId; }
    void SetTemplateId(int templateId) { _templateId = templateId; }
    int LineIndex() const final { return _lineIndex; }
    // Reads the id; every row type calls it before its own cells.
    void MapData(ITableSerializer& serializer) override { serializer.Parse(_lineIndex, _templateId); }
    void PostImportData() override {}
    // Called by the table loader once the row has passed the duplicate-id check, in file order.
    virtual void OnAddedToTable() {}

protected:
    int _templateId = -1;
    int _lineIndex = 0;
};
