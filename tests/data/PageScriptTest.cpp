/*
 * Checks that PageScript wraps a script and a body in one HTML document and passes it to the
 * registered executor, whose answer it returns. The executor stays registered between calls, so a
 * test that sets one must also remove it.
 */
#include "data/PageScript.h"

#include "data/IHtmlExecutor.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;

namespace
{

/// Stands in for the browser: records the document and answers with a fixed body.
class FakeExecutor : public IHtmlExecutor
{
public:
    wxString ExecuteJavaInWebKit(const wxString& html) override
    {
        m_document = html;
        return "<body>done</body>";
    }
    wxString m_document;
};

} // namespace

TEST(PageScript, DocumentWrapsScriptAndBody)
{
    EXPECT_EQ("<html><head><script type=\"text/javascript\">var a = 1;</script></head><body><p>x</p></body>",
              PageScript::MakeDocument("var a = 1;", "<p>x</p>"));
    EXPECT_EQ("<html><head><script type=\"text/javascript\"></script></head><body></body>",
              PageScript::MakeDocument("", ""));
}

TEST(PageScript, RunsInTheRegisteredEngine)
{
    FakeExecutor fake;
    PageScript::SetExecutor(&fake);
    EXPECT_EQ("<body>done</body>", PageScript::ExecuteJavaInWebView("f();", "<i>y</i>"));
    EXPECT_EQ(PageScript::MakeDocument("f();", "<i>y</i>"), fake.m_document);
    // The fake is a local object, so its pointer must not stay registered after the test. The next
    // test also relies on there being no engine.
    PageScript::SetExecutor(nullptr);
}

TEST(PageScript, WithoutAnEngineGivesEmptyTextAndAnError)
{
    LogCapture log;
    EXPECT_EQ("", PageScript::ExecuteJavaInWebView("f();", "<i>y</i>"));
    EXPECT_EQ(1u, log.Texts().size());
}
