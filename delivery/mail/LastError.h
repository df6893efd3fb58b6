#pragma once
// The last error of a mail object (gateway, message, part): a code and its text.
#include <QString>

namespace ormbel::mail {

class LastError {
public:
    int errorcode() const { return mErrorCode; }
    const QString& errormsg() const { return mErrorMsg; }
    // Stores the code and the trimmed text; always false, so failures can return it.
    bool seterror(int code, const QString& text = {}) {
        mErrorCode = code;
        mErrorMsg = text.trimmed();
        return false;
    }
    void clearerror() {
        mErrorCode = 0;
        mErrorMsg.clear();
    }

private:
    int mErrorCode = 0;
    QString mErrorMsg;
};

} // namespace ormbel::mail
