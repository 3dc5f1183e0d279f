/*
 * Builds every window of one run around a single Store and Navigator, and shows the welcome window
 * first. The constructor sets the store's methodology before any window is made, creates the main
 * window, then records each later window in the navigator that the windows share. It routes the
 * estimates' export action through the workbook exports. installTranslations parents its
 * translator to the application instance, which then owns it.
 */
#include "app/program.h"

#include "batch/ui/form11.h"
#include "distribution/distributionwindows.h"
#include "estimates/ui/estimatewindows.h"
#include "info/infowindows.h"
#include "methodology/defaultmethodology.h"
#include "reports/ui/form3.h"
#include "reports/ui/workbookexports.h"
#include "wizard/form0.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace normativ {

Program::Program(const QLocale& locale) : store_(locale) {
    // If the deployed methodology fails to load, the example methodology is used instead, and the
    // main window shows the load error once it exists.
    const Result<DefaultMethodology> deployed = loadDefaultMethodology();
    store_.methodology = deployed ? deployed->methodology : Methodology::example();
    form0_ = std::make_unique<Form0>(store_, navigator_);
    if (!deployed) form0_->showMethodologyError(deployed.error());
    navigator_.main = form0_.get();
    form8_ = std::make_unique<Form8>(form0_.get());
    distribution_ = std::make_unique<DistributionWindows>(store_, navigator_);
    navigator_.distribution = distribution_.get();
    estimates_ = std::make_unique<EstimateWindows>(store_, form0_.get());
    navigator_.estimates = estimates_.get();
    form3_ = std::make_unique<Form3>(store_, navigator_);
    navigator_.loader = form3_.get();
    workbooks_ = std::make_unique<WorkbookExports>(store_, navigator_);
    navigator_.report = workbooks_.get();
    navigator_.methodology = workbooks_.get();
    form11_ = std::make_unique<Form11>(store_, navigator_);
    navigator_.summary = form11_.get();
    estimates_->setExportAction([this](QWidget* parent) {
        // A failed export makes the estimates window offer the export again.
        if (!workbooks_->exportEstimates(parent)) estimates_->form7().offerExportAgain();
    });
}

Program::~Program() = default;

void Program::start() {
    form8_->show();
}

void installTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

}  // namespace normativ
