/*
 * Reports a failed wx assertion as a GoogleTest failure at the assertion's own file and line,
 * through a replacement assert handler.
 */
#include "support/AssertFailure.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

namespace Dravnel::Test
{

namespace
{

void FailTest(const wxString& file, int line, const wxString& function, const wxString& condition,
              const wxString& message)
{
    // The failure is non-fatal, so the code after the assertion still runs.
    ADD_FAILURE_AT(file.utf8_str().data(), line) << "wx assertion \"" << condition.utf8_str().data() << "\" failed in "
                                                 << function.utf8_str().data() << ": " << message.utf8_str().data();
}

} // namespace

void FailTestsOnAssertions() { wxSetAssertHandler(FailTest); }

} // namespace Dravnel::Test
