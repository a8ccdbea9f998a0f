#pragma once
// The believable content of sample dossiers (UTF-8): technologies with their
// classification, descriptions, tables and cost lines, and the pools of
// companies, projects and people that the dossiers draw from.

#include <span>
#include <string>
#include <vector>

namespace tessaline::store::testing {

struct SampleCostLine {
  const char* item;
  const char* method;
  double quantity;
  const char* unit;
  double unitPrice;
};

struct SampleTable {
  const char* title;
  int headingCols;
  int headingRows;
  std::vector<std::vector<const char*>> rows;  // row 1 … , column 1 …
};

struct SampleTechnology {
  const char* title;
  const char* subtitle;
  const char* category;  // GRP_CODE1
  const char* level4;    // nine digits; the levels above are its prefixes
  const char* summary;   // the short abstract on the name page
  const char* summaryDesc;
  const char* featureDesc;
  const char* methodDesc;
  const char* costDesc;
  const char* conditionDesc;
  const char* attentionDesc;
  const char* subjectDesc;
  const char* testDesc;
  const char* conditionText;  // the answer of a free-text construction condition
  SampleTable summaryTable;
  SampleTable featureTable;
  SampleTable methodTable;
  SampleTable costTable;
  SampleTable testTable;
  const char* conventional;  // COMPARE_TECH_TITLE
  double baseValue;
  const char* baseUnit;
  double newDays;
  double conventionalDays;
  std::vector<SampleCostLine> newLines;
  std::vector<SampleCostLine> conventionalLines;
  std::vector<const char*> pictureCaptions;  // slots A, B, S, T, G, H, I in order
};

struct SampleCompany {
  const char* name;
  const char* section;
  const char* person;
  const char* address;
  const char* postCode;  // "123-4567"
  const char* phone;
  const char* domain;
};

std::span<const SampleTechnology> SampleTechnologies();
std::span<const SampleCompany> SampleCompanies();
// Names of public works, each with the region it lies in.
std::span<const char* const> SampleProjectNames();
std::span<const char* const> SampleClients();

}  // namespace tessaline::store::testing
