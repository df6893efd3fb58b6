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

void showFailure(AppContext& ctx, const QString& text, const char* where) {
    QString body = QStringLiteral("Error Message - ") + text;
    if (ctx.development())
        body = QStringLiteral("Error No. - 0\nError Line - 0\nError Place - %1\nError Message - "
                              "%2\nError Detail  - %2")
                   .arg(QLatin1String(where), text);
    ctx.prompter->message(attentionTitle(ctx), body, BoxIcon::Stop);
}

} // namespace

bool guarded(AppContext& ctx, const std::function<void()>& routine) {
    try {
        routine();
        return true;
    } catch (const UserError& e) {
        ctx.prompter->message(attentionTitle(ctx), e.text(), BoxIcon::Information);
    } catch (const ProgramError& e) {
        showFailure(ctx, e.text(), "guarded block");
    } catch (const std::exception& e) {
        showFailure(ctx, QString::fromLocal8Bit(e.what()), "guarded block");
    }
    return false;
}

} // namespace ormbel
