#include "tools/vnpkg_book.h"

#include <cstdlib>
#include <sstream>

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

// The text after the first n words of the line.
std::string rest_after(const std::string& line, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos) return {};
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    at = line.find_first_not_of(" \t", at);
    return at == std::string::npos ? std::string() : line.substr(at);
}

std::vector<std::string>* part_lines(vnpkg_set& s, const std::string& name) {
    if (name == "question") return &s.problem;
    if (name == "answer") return &s.conclusion;
    if (name == "explanation") return &s.process;
    if (name == "qheader") return &s.qheader;
    if (name == "qfooter") return &s.qfooter;
    if (name == "pheader") return &s.pheader;
    if (name == "pfooter") return &s.pfooter;
    if (name == "cheader") return &s.cheader;
    if (name == "cfooter") return &s.cfooter;
    return nullptr;
}

}  // namespace

std::string vnpkg_date(const std::string& edition) {
    if (edition.size() != 8) return edition;
    return edition.substr(0, 4) + "/" + edition.substr(4, 2) + "/" + edition.substr(6, 2);
}

int read_vnpkg_description(const std::string& text, vnpkg_book& book, std::string& msg) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    vnpkg_problem* problem = nullptr;
    vnpkg_set* set = nullptr;
    std::vector<std::string>* block = nullptr;  // the lines of an open part
    vnpkg_part* figure = nullptr;               // an open figure drawing
    auto fail = [&](const std::string& what) {
        msg = "line " + std::to_string(number) + ": " + what;
        return -1;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (block) {
            if (line == "end")
                block = nullptr;
            else
                block->push_back(line);
            continue;
        }
        if (figure) {
            if (line == "end")
                figure = nullptr;
            else if (!line.empty())
                figure->commands.push_back(line);
            continue;
        }
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& k = w[0];
        if (!problem) {
            if (k == "problem") {
                // falls through to the problem lines below
            } else if (k == "key") {
                if (w.size() < 5) return fail("a key needs id, type, sort number and name");
                book.keys.push_back({w[1], w[2], rest_after(line, 4), std::atoi(w[3].c_str())});
                continue;
            } else if (w.size() < 2) {
                return fail("\"" + k + "\" needs a value");
            } else if (k == "book") {
                book.id = w[1];
            } else if (k == "kind") {
                book.kind = std::atoi(w[1].c_str());
            } else if (k == "version") {
                book.version = w[1];
            } else if (k == "title") {
                book.title = rest_after(line, 1);
            } else if (k == "edition") {
                book.edition = w[1];
            } else if (k == "category") {
                book.category = w[1];
            } else if (k == "grade") {
                book.grade = w[1];
            } else if (k == "booktype") {
                book.book_type = w[1];
            } else if (k == "sort") {
                book.sort = std::atoi(w[1].c_str());
            } else if (k == "group" || k == "subgroup" || k == "publisher") {
                std::string& code = k == "group" ? book.group_code : k == "subgroup" ? book.subgroup_code : book.publisher_code;
                std::string& name = k == "group" ? book.group_name : k == "subgroup" ? book.subgroup_name : book.publisher_name;
                code = w[1];
                name = rest_after(line, 2);
            } else {
                return fail("unknown header line \"" + k + "\"");
            }
            if (k != "problem") continue;
        }
        if (k == "problem") {
            if (w.size() < 2) return fail("a problem needs its id");
            book.problems.emplace_back();
            problem = &book.problems.back();
            problem->id = w[1];
            problem->date = vnpkg_date(book.edition);
            if (w.size() > 2) {
                if (w[2] == "changed") problem->change = VNPKG_CHANGED;
                else if (w[2] == "added") problem->change = VNPKG_ADDED;
                else if (w[2] == "removed") problem->change = VNPKG_REMOVED;
                else return fail("unknown change \"" + w[2] + "\"");
            }
            set = &problem->major;
        } else if (std::vector<std::string>* lines = part_lines(*set, k)) {
            block = lines;
        } else if (k == "sub") {
            problem->minors.emplace_back();
            set = &problem->minors.back();
        } else if (k == "title") {
            problem->title = rest_after(line, 1);
        } else if (k == "level") {
            problem->level = w.size() > 1 ? std::atoi(w[1].c_str()) : 0;
        } else if (k == "page" || k == "number" || k == "date" || k == "source") {
            std::string& field = k == "page" ? problem->page : k == "number" ? problem->number
                                                   : k == "date"   ? problem->date
                                                                   : problem->source;
            field = rest_after(line, 1);
        } else if (k == "type" || k == "viewpoint") {
            if (w.size() < 3) return fail("\"" + k + "\" needs a code and a name");
            (k == "type" ? problem->type_code : problem->viewpoint_code) = w[1];
            (k == "type" ? problem->type_name : problem->viewpoint_name) = rest_after(line, 2);
        } else if (k == "path") {
            problem->paths.emplace_back(w.begin() + 1, w.end());
            if (problem->paths.back().empty() || problem->paths.back().size() > 6) return fail("a path holds one to six keys");
        } else if (k == "formula") {
            if (w.size() < 3) return fail("a formula needs a name and its text");
            problem->parts.push_back({VNPKG_FORMULA, w[1], 0, 0, rest_after(line, 2), {}});
        } else if (k == "figure" || k == "image") {
            if (w.size() < 4) return fail("\"" + k + "\" needs a name, a width and a height");
            vnpkg_part p{k == "figure" ? VNPKG_FIGURE : VNPKG_IMAGE, w[1], std::atof(w[2].c_str()),
                         std::atof(w[3].c_str()), {}, {}};
            if (p.width <= 0 || p.height <= 0) return fail("a picture needs a size");
            if (k == "image") p.commands.assign(w.begin() + 4, w.end());
            problem->parts.push_back(p);
            if (k == "figure") figure = &problem->parts.back();
        } else {
            return fail("unknown problem line \"" + k + "\"");
        }
    }
    if (block || figure) return fail("a part is not closed with \"end\"");
    if (book.id.empty() || book.title.empty() || book.edition.empty()) {
        number = 0;
        return fail("the book needs its id, title and edition");
    }
    return 0;
}

vnpkg_book generated_vnpkg_book(const std::string& id, int problems) {
    vnpkg_book b;
    b.id = id;
    b.title = "生成問題集 " + std::to_string(problems) + "問";
    b.edition = "20120401";
    b.group_name = "生成";
    b.subgroup_name = "";
    const int per_chapter = 500;
    const int chapters = (problems + per_chapter - 1) / per_chapter;
    for (int c = 1; c <= chapters; ++c) {
        const std::string ch = "C" + std::to_string(c);
        b.keys.push_back({ch, "K1", "第" + std::to_string(c) + "章", c});
        for (int s = 1; s <= 5; ++s) {
            b.keys.push_back({ch + "S" + std::to_string(s), "K2", "第" + std::to_string(s) + "節", s});
            b.keys.push_back({ch + "S" + std::to_string(s) + "I1", "K3", "項目", 1});
        }
    }
    char pid[16];
    for (int i = 0; i < problems; ++i) {
        std::snprintf(pid, sizeof pid, "%08d", 10000001 + i);
        vnpkg_problem p;
        p.id = pid;
        p.title = "生成問題 " + std::to_string(i + 1);
        p.level = 1 + i % 5;
        p.page = std::to_string(1 + i / 4);
        p.number = std::to_string(1 + i % 4);
        p.type_code = "T1";
        p.type_name = "基本";
        p.date = vnpkg_date(b.edition);
        const std::string ch = "C" + std::to_string(1 + i / per_chapter);
        const std::string sec = ch + "S" + std::to_string(1 + (i / 100) % 5);
        p.paths.push_back({ch, sec, sec + "I1"});
        p.major.problem = {"次の問いに答えなさい。（" + std::to_string(i + 1) + "）"};
        p.major.conclusion = {"答"};
        p.major.process = {"解説"};
        for (int m = 0; m < 2; ++m) {
            vnpkg_set s;
            s.problem = {"小問 " + std::to_string(m + 1)};
            s.conclusion = {std::to_string(m + 2)};
            s.process = {"計算する。"};
            p.minors.push_back(s);
        }
        b.problems.push_back(std::move(p));
    }
    return b;
}
