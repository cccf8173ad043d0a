-- Staff users of the company, their rights per screen, and the catalogue of screens that carry rights.
CREATE TABLE IF NOT EXISTS 로그인 (
  아이디 VARCHAR(50) NOT NULL PRIMARY KEY,
  비밀번호 VARCHAR(200),
  사용자명 VARCHAR(100),
  연락처 VARCHAR(50),
  비고 VARCHAR(300)
);

CREATE TABLE IF NOT EXISTS 메뉴권한설정 (
  아이디 VARCHAR(50) NOT NULL,
  메뉴아이디 VARCHAR(100) NOT NULL,
  조회 INTEGER NOT NULL DEFAULT 0,
  저장 INTEGER NOT NULL DEFAULT 0,
  삭제 INTEGER NOT NULL DEFAULT 0,
  출력 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_메뉴권한설정_아이디 ON 메뉴권한설정 (아이디, 메뉴아이디);

CREATE TABLE IF NOT EXISTS 메뉴구성신형 (
  메뉴아이디 VARCHAR(100) NOT NULL,
  주메뉴번호 INTEGER NOT NULL DEFAULT 0,
  부메뉴번호 INTEGER NOT NULL DEFAULT 0,
  주메뉴명칭 VARCHAR(100) NOT NULL DEFAULT '',
  부메뉴명칭 VARCHAR(100) NOT NULL DEFAULT ''
);

-- The screens of the command bars, one row per rights key (a key shared by several commands is listed
-- once, under its first command).
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm배차일보', 1, 1, '배차관리', '배차일보' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm배차일보');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm거래처등록', 1, 2, '배차관리', '거래처등록' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm거래처등록');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm차량등록', 1, 3, '배차관리', '차량등록' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm차량등록');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm기간별운송현황', 2, 1, '운송내역조회', '전체운송내역' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm기간별운송현황');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm화주별운송현황', 2, 2, '운송내역조회', '거래처운송내역' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm화주별운송현황');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm주선사별운송현황', 2, 3, '운송내역조회', '주선사운송내역' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm주선사별운송현황');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm차량별운송현황', 2, 4, '운송내역조회', '등록차량운송내역' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm차량별운송현황');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm기타운송현황', 2, 5, '운송내역조회', '기타차량운송내역' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm기타운송현황');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm거래명세서', 3, 1, '거래관리', '거래명세서' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm거래명세서');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm거래관리대장', 3, 2, '거래관리', '거래관리대장' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm거래관리대장');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm수불현황', 3, 3, '거래관리', '매출/매입현황' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm수불현황');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm일일재무현황', 3, 4, '거래관리', '운송료손익계산' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm일일재무현황');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm세금계산서', 4, 1, '세금계산서', '세금계산서' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm세금계산서');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm전자세금계산서', 4, 2, '세금계산서', '전자세금계산서' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm전자세금계산서');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm거래대금처리', 5, 1, '회계관리', '거래대금처리' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm거래대금처리');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm거래대금조회', 5, 2, '회계관리', '거래대금조회' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm거래대금조회');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm적립금관리', 5, 3, '회계관리', '적립금관리' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm적립금관리');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm문자내역', 6, 1, '자료전송관리', '문자내역' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm문자내역');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm팩스내역', 6, 2, '자료전송관리', '팩스내역' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm팩스내역');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm포인트관리', 6, 3, '자료전송관리', '포인트관리' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm포인트관리');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm경영실적추세', 7, 1, '경영관리', '경영실적추세' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm경영실적추세');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm매출실적추세', 7, 2, '경영관리', '매출실적추세' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm매출실적추세');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm매입실적추세', 7, 3, '경영관리', '매입실적추세' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm매입실적추세');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm공지사항', 8, 1, '기초정보', '공지사항' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm공지사항');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm주선사등록', 8, 2, '기초정보', '자사등록' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm주선사등록');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm사용자등록', 8, 3, '기초정보', '사용자등록' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm사용자등록');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm전자세금계산서관리', 8, 4, '기초정보', '전자세금계산서 설정' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm전자세금계산서관리');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm원격지원', 8, 5, '기초정보', '원격지원' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm원격지원');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm업데이트', 8, 6, '기초정보', '프로그램 업데이트' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm업데이트');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm베로탄', 8, 7, '기초정보', '베로탄 홈페이지' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm베로탄');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm회선관리', 8, 8, '기초정보', '환경설정(CID등록)' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm회선관리');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm수신목록', 8, 9, '기초정보', 'CID수신목록' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm수신목록');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm화물정보입력', 9, 1, '화물오더', '오더등록' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm화물정보입력');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm화주오더등록', 9, 2, '화물오더', '화주오더등록' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm화주오더등록');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm화주오더', 9, 3, '화물오더', '화주오더조회' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm화주오더');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm포인트조회', 9, 4, '화물오더', '포인트조회' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm포인트조회');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm회원차량등록', 9, 5, '화물오더', '회원모집' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm회원차량등록');
