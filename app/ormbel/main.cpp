// The program's entry: runs the start-up routine and ends when it returns.
#include "app/form/MainForm.h"
#include "core/startup/OrmbelMain.h"
#include "delivery/mail/SmtpReportMailer.h"

int main(int argc, char** argv) {
    ormbel::mail::SmtpReportMailer reportMailer;
    return ormbel::testormbelmain(argc, argv, ormbel::createMainForm, reportMailer);
}
