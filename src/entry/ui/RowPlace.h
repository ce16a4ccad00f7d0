#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

class EntrySession;
class QComboBox;

// The place of a property row: province, then city, then county. Each list is filled from the
// rows of the province's group; a lower list is emptied whenever a higher choice changes. The
// codes of the city and county chosen are kept beside the lists, so that a code the lists do
// not show stays as stored until the user chooses again.
class RowPlace : public QObject
{
    Q_OBJECT

public:
    // `rowWritable` says whether the current row may be changed (not sent, files readable).
    RowPlace(EntrySession &session, QComboBox *province, QComboBox *city, QComboBox *county,
        std::function<bool()> rowWritable, QObject *parent);

    // The form has opened: from now on the user's choices run their rules.
    void setOpened() { m_opened = true; }

    const QString &SelectedCityCode() const { return m_cityCode; }
    const QString &SelectedCountyCode() const { return m_countyCode; }

    // The provinces offered, nothing chosen; no cities or counties yet.
    void fillProvinces();
    // Nothing chosen (a new row starts empty).
    void clear();

    void cmb_OwnerOstanChange();
    void cmb_OwnerCityChange();
    void cmb_OwnerCity2Change();
    // Whether line "over three units" of table 3 applies to the row's area, use, rent and city.
    void applyOver3UnitRule();

    // The lists as the current row stores its place; nothing is saved.
    void loadRowPlace();
    // The place chosen, as the row stores it.
    void appendRowPlace(QList<std::pair<QString, QVariant>> &values) const;

Q_SIGNALS:
    // The user chose a province, city or county: the row is saved with it.
    void placeChosen();
    // The row's city decides whether line "over three units" of table 3 is open.
    void over3UnitLineOpen(bool open);

private:
    void fillCityList();
    void fillCountyList();
    int cityGroup() const;
    bool writable() const;

    EntrySession &m_session;
    QComboBox *m_province;
    QComboBox *m_city;
    QComboBox *m_county;
    std::function<bool()> m_rowWritable;
    QString m_cityCode;
    QString m_countyCode;
    bool m_opened = false;
};
