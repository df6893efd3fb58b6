/*
 * Supplies the delegates that draw controls inside grid cells and react to the mouse without a
 * real widget in each cell. A class name is normalised and matched to a picture button, a check
 * box or a memo editor. Picture and check delegates wait for a left release inside the cell and
 * report the class name and row to the grid, which takes it from there. The memo delegate instead
 * opens an editor and copies text between it and the model.
 */
#include "core/controls/CellDelegates.h"

#include "core/base/AppContext.h"
#include "core/base/Names.h"
#include "core/controls/BaseControls.h"
#include "core/controls/basegrid.h"
#include "core/ui/Images.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace ormbel {
namespace {

struct Picture {
    const char* controlClass;
    const char* picture;
};
// The single table behind the picture lookup, the class list and the creation of picture
// delegates, so a new picture class is added here. Several classes may share one picture.
const Picture kPictures[] = {
    {"cmdisok", "imgcheck"},
    {"cmdalarmdelete", "imgdelete"},
    {"cmdalarmedit", "imgbtnedit"},
    {"cmdalarmsnooze", "imgsnooze"},
    {"cmdalarmmaildetail", "imgdetail"},
    {"cmdalarmmailretry", "imgretry"},
    {"cmdalarmmailcancel", "imgcancel"},
    {"cmdhissendnow", "imgsendnow"},
    {"cmdhiscancel", "imgcancel"},
    {"cmdhissnooze", "imgsnooze"},
    {"cmdhisstatus", "imgdetail"},
    {"cmdcldedit", "imgbtnedit"},
    {"cmdrepeat", "imgrepeat"},
};

bool releasedInside(QEvent* event, const QStyleOptionViewItem& option) {
    // The type must be tested first: the cast below is valid only for a mouse event.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    return me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
}

class PictureDelegate : public QStyledItemDelegate {
public:
    PictureDelegate(const QString& kind, const QIcon& icon, basegrid* grid)
        : QStyledItemDelegate(grid), mKind(kind), mIcon(icon), mGrid(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The largest square that fits with a small margin: a 60 × 20 cell gives 18, placed 9
        // pixels left of and above the centre.
        const int side = qMin(option.rect.width(), option.rect.height()) - 2;
        const QRect r(option.rect.center() - QPoint(side / 2, side / 2), QSize(side, side));
        // With no picture loaded, an outline still marks where the button is.
        if (!mIcon.isNull())
            mIcon.paint(p, r);
        else
            p->drawRoundedRect(r, 3, 3);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // The press is reported as handled, so the view does nothing more with it, and the action
        // waits for the release. Other events go back unhandled.
        if (!releasedInside(event, option))
            return event->type() == QEvent::MouseButtonPress;
        if (mKind != QLatin1String("cmdrepeat")) // the repeat marker has no behaviour
            mGrid->cellControlClick(mKind, index.row());
        return true;
    }

private:
    QString mKind;
    QIcon mIcon;
    basegrid* mGrid;
};

// Draws a check box from the field's value and treats the whole cell as its click area, not just
// the small box.
class CheckDelegate : public QStyledItemDelegate {
public:
    CheckDelegate(const QString& kind, basegrid* grid)
        : QStyledItemDelegate(grid), mKind(kind), mGrid(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionButton box;
        // The style decides the size of the box; only its position is then changed, to the middle
        // of the cell.
        box.rect = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box);
        box.rect.moveCenter(option.rect.center());
        box.state = QStyle::State_Enabled |
                    (index.data(Qt::EditRole).toBool() ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, p);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // A double click is taken as well, which keeps the view from acting on it. Its two
        // releases both count, so a chkingrid flips twice and ends where it began.
        if (!releasedInside(event, option))
            return event->type() == QEvent::MouseButtonPress ||
                   event->type() == QEvent::MouseButtonDblClick;
        // The plain box stores its new value before the grid is told, so the click handler already
        // sees it. For chkcldfinished the model is left unchanged here.
        if (mKind == QLatin1String("chkingrid"))
            model->setData(index, !index.data(Qt::EditRole).toBool(), Qt::EditRole);
        mGrid->cellControlClick(mKind, index.row());
        return true;
    }

private:
    QString mKind;
    basegrid* mGrid;
};

// Edits a field as multi-line plain text. The static casts in its methods rely on createEditor
// making nothing but gridedt.
class MemoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        return new gridedt(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<gridedt*>(editor)->setPlainText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // Line breaks typed by the user are kept in the value handed to the model.
        model->setData(index, static_cast<gridedt*>(editor)->toPlainText(), Qt::EditRole);
    }
};

} // namespace

QString CellDelegates::pictureOf(const QString& controlClass) {
    // Both names are normalised before comparing. The empty result for an unmatched class is what
    // create turns into a null delegate.
    for (const auto& p : kPictures)
        if (normName(controlClass) == normName(QLatin1String(p.controlClass)))
            return QLatin1String(p.picture);
    return {};
}

QStringList CellDelegates::classes() {
    // These three have no table row, being check boxes and an editor, so they are named by hand
    // ahead of the picture classes.
    QStringList out{QStringLiteral("chkingrid"), QStringLiteral("chkcldfinished"),
                    QStringLiteral("gridedt")};
    for (const auto& p : kPictures)
        out << QLatin1String(p.controlClass);
    return out;
}

QStyledItemDelegate* CellDelegates::create(const QString& controlClass, basegrid* grid) {
    // Trimmed and lowercased once, because the delegates keep this text and later compare it
    // exactly: " CmdRepeat " must become "cmdrepeat" to be recognised as the marker without a
    // click.
    const QString kind = trimBlanks(controlClass).toLower();
    if (kind == QLatin1String("chkingrid") || kind == QLatin1String("chkcldfinished"))
        return new CheckDelegate(kind, grid);
    if (kind == QLatin1String("gridedt"))
        return new MemoDelegate(grid);
    const QString picture = pictureOf(kind);
    if (picture.isEmpty())
        return nullptr;
    // The grid is passed as parent and so deletes the delegate along with itself.
    return new PictureDelegate(kind, Images::icon(grid->context().paths, picture), grid);
}

} // namespace ormbel
