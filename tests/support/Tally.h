#pragma once

// Figures of a road test that compares, field by field, what a site holds with what the
// program made of it.

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Dravnel::Test
{

/// Right answers out of all, per field, with the first few wrong ones for the failure text.
class Tally
{
public:
    /// `label` starts every printed figure: "[ label ] 58/58 phones right".
    explicit Tally(std::string label) : m_label(std::move(label)) {}

    void Add(const std::string& field, bool right, const std::string& where)
    {
        Count& count = m_counts[field];
        ++count.total;
        if (right)
            ++count.right;
        else if (count.wrong.size() < 3)
            count.wrong.push_back(where);
        if (std::find(m_order.begin(), m_order.end(), field) == m_order.end())
            m_order.push_back(field);
    }

    /// Prints every figure, and fails every field with a wrong answer.
    void Report() const
    {
        for (const std::string& field : m_order)
        {
            const Count& count = m_counts.at(field);
            std::cout << "[ " << m_label << " ] " << count.right << "/" << count.total << " " << field << " right"
                      << std::endl;
            std::string wrong;
            for (const std::string& where : count.wrong)
                wrong += "\n  " + where;
            EXPECT_EQ(count.total, count.right) << field << wrong;
        }
    }

private:
    struct Count
    {
        size_t right = 0;
        size_t total = 0;
        std::vector<std::string> wrong;
    };
    std::string m_label;
    std::map<std::string, Count> m_counts;
    std::vector<std::string> m_order;
};

} // namespace Dravnel::Test
