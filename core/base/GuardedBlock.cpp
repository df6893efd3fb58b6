/*
 * Turns exceptions thrown by a routine into message boxes and a bool, so that the caller sees only
 * success or failure. The exception's type picks the box: a failed check shows its own text, while
 * a program error and any other standard exception share one failure box whose wording depends on
 * development mode. An exception of none of these types passes on to the caller.
 */
#include "core/base/GuardedBlock.h"

#include "core/base/AppContext.h"
#include "core/base/Prompter.h"
#include "core/base/UserError.h"

namespace ormbel {
namespace {

QString attentionTitle(AppContext& ctx) {
    return ctx.words.has(QStringLiteral("gAttention")) ? ctx.w(QStringLiteral("gAttention"))
                                                       : QStringLiteral("Attention");
}

// The development box: five labelled paragraphs, one blank line between them.
QString detailText(const QString& place, const QString& message, const QString& statement) {
    // The three-argument arg() fills all markers in one pass, so a "%1" inside the message or
    // statement is shown as it stands.
    return QStringLiteral("Error No. - 0\n\nError Line - 0\n\nError Place - %1\n\n"
                          "Error Message - %2\n\nError Detail  - %3")
        .arg(place, message, statement);
}

void showFailure(AppContext& ctx, const QString& text, const QString& statement,
                 const QString& place) {
    const QString body =
        ctx.development()
            ? detailText(place.isEmpty() ? QStringLiteral("guarded block") : place, text, statement)
            : QStringLiteral("Error Message - ") + text;
    ctx.prompter->message(attentionTitle(ctx), body, BoxIcon::Stop);
}

// A check raised without a text of its own has nothing to tell the user.
bool silentCheck(const QString& text) {
    const QString t = text.trimmed();
    // Case is ignored but the final period counts: "User-Defined Error." is silent, "user-defined
    // error" is shown.
    return t.isEmpty() || t.compare(QLatin1String("user-defined error."), Qt::CaseInsensitive) == 0;
}

} // namespace

bool guarded(AppContext& ctx, const std::function<void()>& routine, const QString& place) {
    try {
        routine();
        return true;
    } catch (const UserError& e) {
        if (!silentCheck(e.text()))
            ctx.prompter->message(attentionTitle(ctx), e.text(), BoxIcon::Information);
    } catch (const ProgramError& e) {
        showFailure(ctx, e.text(), e.statement(), place);
    } catch (const std::exception& e) {
        showFailure(ctx, QString::fromLocal8Bit(e.what()), {}, place);
    }
    // Also reached after a silent check, so false doesn't prove that the user saw a box.
    return false;
}

} // namespace ormbel
