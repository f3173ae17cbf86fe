-- Demo data: the demo church demo_7351 and a small second church test_0001.
-- Loaded after schema.sql and common.sql. Dates that screens compare with today (birthdays,
-- attendance, offerings, vouchers, visits, logs) are computed from CURDATE(), so the demo
-- always has something current to show.

SET NAMES utf8mb4;

-- Every demo account signs in with the same demo password; only its Argon2id hash is stored.
SET @pw := '$argon2id$v=19$m=65536,t=2,p=1$yMdKU691rmYp7cp57fto3g$Ylmj46gM81rWU9IyoHR2eYMIJMDl3D3HAI32P2rDmFs';
-- Fiscal period of the current year; budget lines are keyed by this very text.
SET @period := CONCAT(YEAR(CURDATE()), '-01 ~ ', YEAR(CURDATE()), '-12');

-- Small helper tables, dropped at the end.
CREATE TEMPORARY TABLE demo_week (n INT NOT NULL PRIMARY KEY);
INSERT INTO demo_week (n) VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9),(10),(11),(12);

CREATE TEMPORARY TABLE demo_right (code INT NOT NULL PRIMARY KEY);
INSERT INTO demo_right (code) VALUES
  (201),(202),(203),(204),(211),(212),(213),(214),(221),(222),(223),(224),
  (231),(232),(233),(234),(241),(242),(243);

-- ===================================================================================
-- Churches
-- ===================================================================================
INSERT INTO Church (churchcode, admin_id, church_name, contact_name, contact_email, contact_phone,
                    church_tel, pastor, category, status) VALUES
  ('demo_7351', 'demo1', '새빛한인장로교회', '최은혁', 'office@saebit-demo.example', '1-213-555-0110',
   '213-555-0110', '최은혁', '대한예수교장로회 합동', 'demo'),
  ('test_0001', 'test1', '페더럴웨이 소망교회', '정대현', 'office@somang-test.example', '1-253-555-0190',
   '253-555-0190', '정대현', '대한예수교장로회 통합', 'active');

-- ===================================================================================
-- demo_7351: user accounts (membership 0, finance 1) and their rights
-- ===================================================================================
-- demo1: administrator, unbound. kyogu1: district 1교구 only. guest3: level 3, no rights at all.
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged, CodeCharged2, CodeUserName) VALUES
  ('demo_7351', 0, '0', 'demo1',  @pw, 1, '',      '', '데모관리자'),
  ('demo_7351', 0, '0', 'kyogu1', @pw, 2, '1교구', '', '1교구 담당'),
  ('demo_7351', 0, '0', 'guest3', @pw, 3, '',      '', '방문자'),
  ('demo_7351', 1, '0', 'fin1',   @pw, 1, '재정추가', '', '재정부');

INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel)
  SELECT 'demo_7351', code, '0', '', 'demo1', 1 FROM demo_right ORDER BY code;
-- kyogu1 may work on members, visits, attendance and the schedule and send messages,
-- but may not export lists or use the system functions.
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel)
  SELECT 'demo_7351', code, '0', '', 'kyogu1', IF(code IN (242, 243), 0, 1) FROM demo_right ORDER BY code;
-- guest3 has every right row granted; the level still refuses everything.
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel)
  SELECT 'demo_7351', code, '0', '', 'guest3', 1 FROM demo_right ORDER BY code;

-- ===================================================================================
-- demo_7351: church information items
-- ===================================================================================
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351',  4, '0', '', '대한예수교장로회 합동', 0),
  ('demo_7351',  5, '0', '', '새빛한인장로교회', 0),
  ('demo_7351',  6, '0', '', '213-555-0110', 0),
  ('demo_7351',  7, '0', '', '3300 Wilshire Blvd, Los Angeles, CA 90010', 0),
  ('demo_7351', 18, '0', '', 'https://www.bskorea.or.kr/bible/korbibReadpage.php', 0),
  ('demo_7351', 21, '0', '', 'saebit-demo-sms', 0),
  ('demo_7351', 22, '0', '', 'demo-sms-password', 0),
  ('demo_7351', 24, '0', '', 'office@saebit-demo.example', 0),
  ('demo_7351', 25, '0', '', 'demo-mail-password', 0),
  ('demo_7351', 28, '0', '', CAST(YEAR(CURDATE()) AS CHAR), 0);

-- Ministers: title and name.
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351', 2, '0', '담임목사', '최은혁', 0),
  ('demo_7351', 2, '0', '부목사', '한승우', 0),
  ('demo_7351', 2, '0', '교육전도사', '윤다은', 0);

-- Message account: messages left and the messaging service account (fake values).
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, twiliosid, twiliotoken, twilionumber) VALUES
  ('demo_7351', 3, '0', '', '', 500, 'ACdemo00000000000000000000000000', 'demo-token-not-a-real-secret', '+12135550100');

-- Two customised member field captions; the other fourteen keep their defaults.
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351', 101, '0', '', '임직일자', 0),
  ('demo_7351', 113, '0', '', '차량번호', 0);

-- ===================================================================================
-- demo_7351: coded lists of the settings form
-- ===================================================================================
-- Church offices
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351', 8, '16696', '', '목사', 0),
  ('demo_7351', 8, '16696', '', '전도사', 0),
  ('demo_7351', 8, '16696', '', '장로', 0),
  ('demo_7351', 8, '16696', '', '은퇴장로', 0),
  ('demo_7351', 8, '16696', '', '권사', 0),
  ('demo_7351', 8, '16696', '', '안수집사', 0),
  ('demo_7351', 8, '16696', '', '집사', 0),
  ('demo_7351', 8, '16696', '', '서리집사', 0),
  ('demo_7351', 8, '16696', '', '성도', 0);

-- Faith grades
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351', 9, '16697', '', '원입', 0),
  ('demo_7351', 9, '16697', '', '학습', 0),
  ('demo_7351', 9, '16697', '', '세례', 0),
  ('demo_7351', 9, '16697', '', '유아세례', 0),
  ('demo_7351', 9, '16697', '', '입교', 0);

-- Departments
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351', 10, '16698', '', '장년부', 0),
  ('demo_7351', 10, '16698', '', '청년부', 0),
  ('demo_7351', 10, '16698', '', '대학부', 0),
  ('demo_7351', 10, '16698', '', '중고등부', 0),
  ('demo_7351', 10, '16698', '', '주일학교', 0),
  ('demo_7351', 10, '16698', '', '영어예배부', 0);

-- Service departments
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351', 11, '16699', '', '찬양대', 0),
  ('demo_7351', 11, '16699', '', '교사', 0),
  ('demo_7351', 11, '16699', '', '안내', 0),
  ('demo_7351', 11, '16699', '', '주방', 0),
  ('demo_7351', 11, '16699', '', '차량', 0),
  ('demo_7351', 11, '16699', '', '미디어', 0);

-- Districts, leader in CodeFValue
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351', 12, '16700', '김성호', '1교구', 0),
  ('demo_7351', 12, '16700', '박영수', '2교구', 0),
  ('demo_7351', 12, '16700', '이정민', '3교구', 0);

-- Jobs
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351', 13, '16701', '', '회사원', 0),
  ('demo_7351', 13, '16701', '', '자영업', 0),
  ('demo_7351', 13, '16701', '', '전문직', 0),
  ('demo_7351', 13, '16701', '', '의료인', 0),
  ('demo_7351', 13, '16701', '', '교사', 0),
  ('demo_7351', 13, '16701', '', '학생', 0),
  ('demo_7351', 13, '16701', '', '주부', 0),
  ('demo_7351', 13, '16701', '', '은퇴', 0),
  ('demo_7351', 13, '16701', '', '기타', 0);

-- Offering types: CodeCharged "0" counted in the totals, "-1" set aside; CodeAmount = income budget
-- (CodeLevel the same in whole dollars).
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeAmount, CodeCharged) VALUES
  ('demo_7351', 14, '16702', '', '십일조',   480000, 480000.00, '0'),
  ('demo_7351', 14, '16702', '', '감사헌금',  60000,  60000.00, '0'),
  ('demo_7351', 14, '16702', '', '주정헌금',  36000,  36000.00, '0'),
  ('demo_7351', 14, '16702', '', '건축헌금',  50000,  50000.00, '0'),
  ('demo_7351', 14, '16702', '', '선교헌금',  40000,  40000.00, '0'),
  ('demo_7351', 14, '16702', '', '구제헌금',  12000,  12500.50, '0'),
  ('demo_7351', 14, '16702', '', '지정헌금',      0,      0.00, '-1');

-- Services of worship
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351', 19, '16705', '', '주일예배', 0),
  ('demo_7351', 19, '16705', '', '수요예배', 0),
  ('demo_7351', 19, '16705', '', '금요기도회', 0),
  ('demo_7351', 19, '16705', '', '새벽예배', 0),
  ('demo_7351', 19, '16705', '', '청년예배', 0);

-- Small groups (구역), leader in CodeFValue
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351', 23, '16706', '박정훈', '한인타운1구역', 0),
  ('demo_7351', 23, '16706', '이동건', '한인타운2구역', 0),
  ('demo_7351', 23, '16706', '정재원', '글렌데일구역', 0),
  ('demo_7351', 23, '16706', '신동욱', '라크레센타구역', 0),
  ('demo_7351', 23, '16706', '김태윤', '풀러튼구역', 0),
  ('demo_7351', 23, '16706', '홍석진', '어바인구역', 0);

-- Training courses: period "yyyy-mm-dd~yyyy-mm-dd", name, institution, note.
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged, CodeUserName) VALUES
  ('demo_7351', 26, '0',
   CONCAT(DATE_FORMAT(DATE_SUB(CURDATE(), INTERVAL 21 DAY), '%Y-%m-%d'), '~', DATE_FORMAT(DATE_ADD(CURDATE(), INTERVAL 7 DAY), '%Y-%m-%d')),
   '새가족반', 0, '새빛한인장로교회', '4주 과정, 주일 오후 1시'),
  ('demo_7351', 26, '0', '2019-03-03~2019-11-24', '제자훈련', 0, '새빛한인장로교회', '30주 과정'),
  ('demo_7351', 26, '0', '2018-03-04~2018-05-27', '성경통독', 0, '새빛한인장로교회', '구약 통독'),
  ('demo_7351', 26, '0', '2021-09-12~2021-11-28', '교사대학', 0, '남가주교사협의회', '교회학교 교사 과정');

-- ===================================================================================
-- demo_7351: finance settings and the church's own expense groups
-- ===================================================================================
-- 20: fiscal period; 29: "1" lets the contribution entry use barcodes; 30: the church's currency
-- ("USD" for a church in the US: the finance program shows dollars unless the user says otherwise).
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('demo_7351', 20, '0', '', @period, 0),
  ('demo_7351', 29, '0', '', '1', 0),
  ('demo_7351', 30, '0', '', 'USD', 0);

INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('demo_7351', 200, '0', '행사비', '교회 창립기념과 절기 행사', 0, '70');

-- ===================================================================================
-- demo_7351: group tree (parents first; children point at the parent's REC_ID)
-- ===================================================================================
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('demo_7351', -1, '-1', '00.전체성도', '모든 교인', 0, 'demo1|설정필요');

INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('demo_7351', -1, '-1', '01.새가족', '새가족 관리', 0, 'demo1|설정필요');
SET @g_newcomer := LAST_INSERT_ID();
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('demo_7351', -1, '-1', '02.찬양대', '찬양 사역', 0, 'demo1|설정필요');
SET @g_choir := LAST_INSERT_ID();
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('demo_7351', -1, '-1', '03.교구', '교구와 구역', 0, 'demo1|설정필요');
SET @g_district := LAST_INSERT_ID();
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('demo_7351', -1, '-1', '04.양육훈련', '양육과 훈련 과정', 0, 'demo1|설정필요');
SET @g_training := LAST_INSERT_ID();
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('demo_7351', -1, '-1', '05.선교회', '남녀 선교회', 0, 'demo1|설정필요');
SET @g_mission := LAST_INSERT_ID();

INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('demo_7351', -1, @g_district, '1교구', '한인타운 지역', 0, 'kyogu1|1교구');
SET @g_d1 := LAST_INSERT_ID();
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('demo_7351', -1, @g_district, '2교구', '글렌데일, 라크레센타 지역', 0, 'demo1|설정필요');
SET @g_d2 := LAST_INSERT_ID();
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('demo_7351', -1, @g_district, '3교구', '오렌지카운티 지역', 0, 'demo1|설정필요');
SET @g_d3 := LAST_INSERT_ID();

INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('demo_7351', -1, @g_d1, '한인타운1구역', '구역장 박정훈', 0, 'kyogu1|1교구'),
  ('demo_7351', -1, @g_d1, '한인타운2구역', '구역장 이동건', 0, 'kyogu1|1교구'),
  ('demo_7351', -1, @g_d2, '글렌데일구역', '구역장 정재원', 0, 'demo1|설정필요'),
  ('demo_7351', -1, @g_d2, '라크레센타구역', '구역장 신동욱', 0, 'demo1|설정필요'),
  ('demo_7351', -1, @g_d3, '풀러튼구역', '구역장 김태윤', 0, 'demo1|설정필요'),
  ('demo_7351', -1, @g_d3, '어바인구역', '구역장 홍석진', 0, 'demo1|설정필요'),
  ('demo_7351', -1, @g_newcomer, '새가족반', '등록 후 4주 과정', 0, 'demo1|설정필요'),
  ('demo_7351', -1, @g_choir, '찬양대 리더', '파트장과 지휘자', 0, 'demo1|설정필요'),
  ('demo_7351', -1, @g_choir, '할렐루야찬양대', '주일 2부 찬양대', 0, 'demo1|설정필요'),
  ('demo_7351', -1, @g_choir, '청년찬양팀', '청년예배 찬양팀', 0, 'demo1|설정필요'),
  ('demo_7351', -1, @g_training, '제자훈련반', '제자훈련 수료자', 0, 'demo1|설정필요'),
  ('demo_7351', -1, @g_training, '성경통독반', '성경통독 모임', 0, 'demo1|설정필요'),
  ('demo_7351', -1, @g_mission, '남선교회', '기혼 남성도', 0, 'demo1|설정필요'),
  ('demo_7351', -1, @g_mission, '여선교회', '기혼 여성도', 0, 'demo1|설정필요');

-- ===================================================================================
-- demo_7351: members
-- ===================================================================================
-- Member numbers run 1..67 with gaps at 14, 15, 27 and 41, so "first free number" (14)
-- differs from "highest + 1". FAMILY_CODE is the head's member number.
-- Birthdays: members 18 and 28 have their birthday today, six more within the next 30 days
-- (9, 5, 13, 30, 46, 63), several fall around the year end, six are kept by the lunar calendar.
INSERT INTO Person (churchcode, PER_NUM, FAMILY_CODE, relation, NAME, NAME2, SEX, BIRTHDAY, lunar_sun, wedding,
                    REGISTDAY, JIKBUN, SINGUB, PART_CODE, JOB, support_part, HAND_PHONE, EMAIL) VALUES
  -- family 1
  ('demo_7351',  1, '1', '세대주', '최은혁', 'Choi Eunhyuk', '남', '1968-05-14', '양', '기혼', '2015-09-06', '목사', '세례', '장년부', '전문직', '', '213-555-0101', 'eunhyuk.choi@example.com'),
  ('demo_7351',  2, '1', '처', '김선영', 'Kim Sunyoung', '여', '1970-09-02', '양', '기혼', '2015-09-06', '권사', '세례', '장년부', '주부', '찬양대', '213-555-0102', 'sunyoung.kim@example.com'),
  ('demo_7351',  3, '1', '녀', '최하은', 'Choi Haeun', '여', '2010-12-21', '양', '미혼', '2015-09-06', '성도', '유아세례', '중고등부', '학생', '', '213-555-0103', ''),
  -- family 4
  ('demo_7351',  4, '4', '세대주', '김성호', 'Kim Sungho', '남', '1962-03-11', '양', '기혼', '2006-04-16', '장로', '세례', '장년부', '자영업', '', '213-555-0142', 'sungho.kim@example.com'),
  ('demo_7351',  5, '4', '처', '이미경', 'Lee Mikyung', '여', DATE_ADD(DATE_SUB(CURDATE(), INTERVAL 52 YEAR), INTERVAL 3 DAY), '양', '기혼', '2006-04-16', '권사', '세례', '장년부', '주부', '주방', '213-555-0143', 'mikyung.lee@example.com'),
  ('demo_7351',  6, '4', '자', '김준영', 'Kim Joonyoung', '남', '1996-07-19', '양', '미혼', '2006-04-16', '성도', '세례', '청년부', '전문직', '미디어', '213-555-0144', 'joonyoung.kim@example.com'),
  ('demo_7351',  7, '4', '모', '박옥순', 'Park Oksoon', '여', DATE_SUB(DATE_SUB(CURDATE(), INTERVAL 25 DAY), INTERVAL 81 YEAR), '음', '기혼', '2008-10-05', '권사', '세례', '장년부', '은퇴', '', '213-555-0145', ''),
  -- family 8
  ('demo_7351',  8, '8', '세대주', '박정훈', 'Park Junghoon', '남', '1975-08-23', '양', '기혼', '2011-02-13', '안수집사', '세례', '장년부', '회사원', '안내', '213-555-0108', 'junghoon.park@example.com'),
  ('demo_7351',  9, '8', '처', '정수진', 'Jung Sujin', '여', DATE_ADD(DATE_SUB(CURDATE(), INTERVAL 47 YEAR), INTERVAL 1 DAY), '양', '기혼', '2011-02-13', '집사', '세례', '장년부', '교사', '교사', '213-555-0109', 'sujin.jung@example.com'),
  ('demo_7351', 10, '8', '녀', '박서연', 'Park Seoyeon', '여', '2012-04-30', '양', '미혼', '2012-06-10', '성도', '유아세례', '주일학교', '학생', '', '', ''),
  ('demo_7351', 11, '8', '자', '박민준', 'Park Minjun', '남', '2015-11-09', '양', '미혼', '2016-01-10', '성도', '유아세례', '주일학교', '학생', '', '', ''),
  -- family 12
  ('demo_7351', 12, '12', '세대주', '이동건', 'Lee Donggun', '남', '1979-02-17', '양', '기혼', '2013-05-19', '집사', '세례', '장년부', '전문직', '차량', '213-555-0112', 'donggun.lee@example.com'),
  ('demo_7351', 13, '12', '처', '윤지혜', 'Yoon Jihye', '여', DATE_ADD(DATE_SUB(CURDATE(), INTERVAL 38 YEAR), INTERVAL 9 DAY), '양', '기혼', '2013-05-19', '집사', '세례', '장년부', '의료인', '찬양대', '213-555-0113', 'jihye.yoon@example.com'),
  -- family 16
  ('demo_7351', 16, '16', '세대주', '강민호', 'Kang Minho', '남', '1983-06-25', '양', '기혼', '2011-03-06', '서리집사', '세례', '장년부', '회사원', '', '323-555-0116', 'minho.kang@example.com'),
  ('demo_7351', 17, '16', '처', '송은지', 'Song Eunji', '여', '1985-10-12', '양', '기혼', '2011-03-06', '서리집사', '세례', '장년부', '주부', '교사', '323-555-0117', 'eunji.song@example.com'),
  ('demo_7351', 18, '16', '녀', '강예린', 'Kang Yerin', '여', DATE_SUB(CURDATE(), INTERVAL 12 YEAR), '양', '미혼', DATE_SUB(CURDATE(), INTERVAL 11 YEAR), '성도', '유아세례', '주일학교', '학생', '', '', ''),
  -- family 19
  ('demo_7351', 19, '19', '세대주', '조영희', 'Cho Younghee', '여', DATE_SUB(DATE_SUB(CURDATE(), INTERVAL 15 DAY), INTERVAL 71 YEAR), '음', '기혼', '2005-01-09', '권사', '세례', '장년부', '은퇴', '', '213-555-0119', ''),
  ('demo_7351', 20, '19', '자', '임재현', 'Lim Jaehyun', '남', '1990-03-28', '양', '미혼', '2005-01-09', '성도', '세례', '청년부', '회사원', '', '213-555-0120', 'jaehyun.lim@example.com'),
  -- family 21
  ('demo_7351', 21, '21', '세대주', '한승우', 'Han Seungwoo', '남', '1982-01-30', '양', '기혼', '2019-08-04', '목사', '세례', '장년부', '전문직', '', '213-555-0121', 'seungwoo.han@example.com'),
  ('demo_7351', 22, '21', '처', '오수빈', 'Oh Subin', '여', '1984-07-07', '양', '기혼', '2019-08-04', '집사', '세례', '장년부', '주부', '찬양대', '213-555-0122', 'subin.oh@example.com'),
  ('demo_7351', 23, '21', '자', '한지오', 'Han Jio', '남', '2014-09-15', '양', '미혼', '2019-08-04', '성도', '유아세례', '주일학교', '학생', '', '', ''),
  -- family 24
  ('demo_7351', 24, '24', '세대주', '박영수', 'Park Youngsoo', '남', '1958-12-24', '양', '기혼', '2005-03-13', '장로', '세례', '장년부', '자영업', '', '818-555-0124', 'youngsoo.park@example.com'),
  ('demo_7351', 25, '24', '처', '최정숙', 'Choi Jungsook', '여', '1960-10-03', '음', '기혼', '2005-03-13', '권사', '세례', '장년부', '주부', '주방', '818-555-0125', ''),
  ('demo_7351', 26, '24', '자', '박지훈', 'Park Jihoon', '남', '1993-05-05', '양', '미혼', '2005-03-13', '성도', '세례', '청년부', '회사원', '찬양대', '818-555-0126', 'jihoon.park@example.com'),
  -- family 28
  ('demo_7351', 28, '28', '세대주', '정재원', 'Jung Jaewon', '남', DATE_SUB(CURDATE(), INTERVAL 47 YEAR), '양', '기혼', '2009-09-20', '안수집사', '세례', '장년부', '전문직', '찬양대', '818-555-0128', 'jaewon.jung@example.com'),
  ('demo_7351', 29, '28', '처', '김은정', 'Kim Eunjung', '여', '1980-04-14', '양', '기혼', '2009-09-20', '집사', '세례', '장년부', '교사', '교사', '818-555-0129', 'eunjung.kim@example.com'),
  ('demo_7351', 30, '28', '자', '정하준', 'Jung Hajun', '남', DATE_ADD(DATE_SUB(CURDATE(), INTERVAL 15 YEAR), INTERVAL 16 DAY), '양', '미혼', DATE_SUB(CURDATE(), INTERVAL 14 YEAR), '성도', '유아세례', '중고등부', '학생', '', '818-555-0130', ''),
  ('demo_7351', 31, '28', '녀', '정서윤', 'Jung Seoyun', '여', '2013-02-08', '양', '미혼', '2013-05-12', '성도', '유아세례', '주일학교', '학생', '', '', ''),
  -- family 32
  ('demo_7351', 32, '32', '세대주', '신동욱', 'Shin Dongwook', '남', '1972-11-03', '양', '기혼', '2010-07-11', '집사', '세례', '장년부', '자영업', '안내', '818-555-0132', 'dongwook.shin@example.com'),
  ('demo_7351', 33, '32', '처', '황미란', 'Hwang Miran', '여', '1974-01-27', '양', '기혼', '2010-07-11', '집사', '세례', '장년부', '자영업', '주방', '818-555-0133', 'miran.hwang@example.com'),
  ('demo_7351', 34, '32', '모', '이순자', 'Lee Soonja', '여', '1940-03-03', '음', '기혼', '2010-07-11', '권사', '세례', '장년부', '은퇴', '', '', ''),
  -- family 35 (new family, registered five months ago)
  ('demo_7351', 35, '35', '세대주', '오준석', 'Oh Junseok', '남', '1988-09-09', '양', '기혼', DATE_SUB(CURDATE(), INTERVAL 150 DAY), '성도', '학습', '장년부', '회사원', '', '818-555-0135', 'junseok.oh@example.com'),
  ('demo_7351', 36, '35', '처', '이하나', 'Lee Hana', '여', '1990-12-31', '양', '기혼', DATE_SUB(CURDATE(), INTERVAL 150 DAY), '성도', '원입', '장년부', '전문직', '', '818-555-0136', 'hana.lee@example.com'),
  -- family 37
  ('demo_7351', 37, '37', '세대주', '장민수', 'Jang Minsu', '남', '1970-06-18', '양', '기혼', '2007-11-25', '집사', '세례', '장년부', '전문직', '차량', '818-555-0137', 'minsu.jang@example.com'),
  ('demo_7351', 38, '37', '처', '배수정', 'Bae Sujung', '여', '1972-08-08', '양', '기혼', '2007-11-25', '집사', '세례', '장년부', '의료인', '', '818-555-0138', 'sujung.bae@example.com'),
  ('demo_7351', 39, '37', '녀', '장유나', 'Jang Yuna', '여', '2002-03-15', '양', '미혼', '2007-11-25', '성도', '세례', '청년부', '학생', '찬양대;교사;', '818-555-0139', 'yuna.jang@example.com'),
  -- family 40
  ('demo_7351', 40, '40', '세대주', '윤태호', 'Yoon Taeho', '남', '1995-10-21', '양', '미혼', '2018-04-01', '성도', '세례', '청년부', '회사원', '', '818-555-0140', 'taeho.yoon@example.com'),
  -- family 42
  ('demo_7351', 42, '42', '세대주', '이정민', 'Lee Jungmin', '남', '1960-07-04', '양', '기혼', '2006-09-03', '장로', '세례', '장년부', '의료인', '', '714-555-0142', 'jungmin.lee@example.com'),
  ('demo_7351', 43, '42', '처', '문혜영', 'Moon Hyeyoung', '여', '1961-12-30', '양', '기혼', '2006-09-03', '권사', '세례', '장년부', '주부', '찬양대', '714-555-0143', 'hyeyoung.moon@example.com'),
  ('demo_7351', 44, '42', '녀', '이수아', 'Lee Sua', '여', '1998-02-11', '양', '미혼', '2006-09-03', '성도', '세례', '청년부', '의료인', '교사', '714-555-0144', 'sua.lee@example.com'),
  -- family 45
  ('demo_7351', 45, '45', '세대주', '김태윤', 'Kim Taeyoon', '남', '1977-09-26', '양', '기혼', '2012-10-14', '안수집사', '세례', '장년부', '자영업', '', '714-555-0145', 'taeyoon.kim@example.com'),
  ('demo_7351', 46, '45', '처', '서지영', 'Seo Jiyoung', '여', DATE_ADD(DATE_SUB(CURDATE(), INTERVAL 44 YEAR), INTERVAL 23 DAY), '양', '기혼', '2012-10-14', '집사', '세례', '장년부', '회사원', '안내', '714-555-0146', 'jiyoung.seo@example.com'),
  ('demo_7351', 47, '45', '자', '김도윤', 'Kim Doyoon', '남', '2008-05-20', '양', '미혼', '2012-10-14', '성도', '입교', '중고등부', '학생', '', '714-555-0147', ''),
  ('demo_7351', 48, '45', '녀', '김하린', 'Kim Harin', '여', '2014-08-02', '양', '미혼', '2014-10-05', '성도', '유아세례', '주일학교', '학생', '', '', ''),
  -- family 49
  ('demo_7351', 49, '49', '세대주', '홍석진', 'Hong Seokjin', '남', '1976-04-09', '양', '기혼', '2014-02-23', '집사', '세례', '장년부', '전문직', '미디어', '949-555-0149', 'seokjin.hong@example.com'),
  ('demo_7351', 50, '49', '처', '유미정', 'Yoo Mijung', '여', '1978-06-30', '양', '기혼', '2014-02-23', '집사', '세례', '장년부', '교사', '교사', '949-555-0150', 'mijung.yoo@example.com'),
  ('demo_7351', 51, '49', '자', '홍지민', 'Hong Jimin', '남', '2009-01-02', '양', '미혼', '2014-02-23', '성도', '입교', '중고등부', '학생', '', '949-555-0151', ''),
  -- family 52
  ('demo_7351', 52, '52', '세대주', '권오성', 'Kwon Ohsung', '남', '1947-01-15', '음', '기혼', '2005-06-05', '은퇴장로', '세례', '장년부', '은퇴', '', '714-555-0152', ''),
  ('demo_7351', 53, '52', '처', '남궁옥자', 'Namkoong Okja', '여', '1950-08-15', '음', '기혼', '2005-06-05', '권사', '세례', '장년부', '은퇴', '', '714-555-0153', ''),
  -- family 54
  ('demo_7351', 54, '54', '세대주', '임성민', 'Lim Sungmin', '남', '1981-03-22', '양', '기혼', '2016-05-15', '집사', '세례', '장년부', '회사원', '', '949-555-0154', 'sungmin.lim@example.com'),
  ('demo_7351', 55, '54', '처', '차유진', 'Cha Yujin', '여', '1983-12-26', '양', '기혼', '2016-05-15', '집사', '세례', '장년부', '전문직', '찬양대', '949-555-0155', 'yujin.cha@example.com'),
  ('demo_7351', 56, '54', '녀', '임채원', 'Lim Chaewon', '여', '2012-10-19', '양', '미혼', '2016-05-15', '성도', '유아세례', '주일학교', '학생', '', '', ''),
  -- family 57 (new family, registered eight weeks ago)
  ('demo_7351', 57, '57', '세대주', '백승훈', 'Baek Seunghoon', '남', '1986-05-28', '양', '기혼', DATE_SUB(CURDATE(), INTERVAL 56 DAY), '성도', '원입', '장년부', '회사원', '', '949-555-0157', 'seunghoon.baek@example.com'),
  ('demo_7351', 58, '57', '처', '노은비', 'Noh Eunbi', '여', '1988-11-11', '양', '기혼', DATE_SUB(CURDATE(), INTERVAL 56 DAY), '성도', '원입', '장년부', '주부', '', '949-555-0158', 'eunbi.noh@example.com'),
  ('demo_7351', 59, '57', '자', '백도현', 'Baek Dohyun', '남', '2016-01-07', '양', '미혼', DATE_SUB(CURDATE(), INTERVAL 56 DAY), '성도', '원입', '주일학교', '학생', '', '', ''),
  -- family 60
  ('demo_7351', 60, '60', '세대주', '전소희', 'Jeon Sohee', '여', '1994-04-04', '양', '미혼', '2017-09-10', '성도', '세례', '청년부', '회사원', '', '714-555-0160', 'sohee.jeon@example.com'),
  -- family 62
  ('demo_7351', 62, '62', '세대주', '양재석', 'Yang Jaeseok', '남', '1973-07-29', '양', '기혼', '2008-03-02', '집사', '세례', '장년부', '자영업', '차량', '213-555-0162', 'jaeseok.yang@example.com'),
  ('demo_7351', 63, '62', '처', '구본희', 'Koo Bonhee', '여', DATE_ADD(DATE_SUB(CURDATE(), INTERVAL 41 YEAR), INTERVAL 28 DAY), '양', '기혼', '2008-03-02', '집사', '세례', '장년부', '자영업', '주방', '213-555-0163', 'bonhee.koo@example.com'),
  -- family 64
  ('demo_7351', 64, '64', '세대주', '유현우', 'Yoo Hyunwoo', '남', '1985-02-14', '양', '기혼', DATE_SUB(CURDATE(), INTERVAL 300 DAY), '성도', '세례', '장년부', '전문직', '', '818-555-0164', 'hyunwoo.yoo@example.com'),
  ('demo_7351', 65, '64', '처', '방서현', 'Bang Seohyun', '여', '1987-09-01', '양', '기혼', DATE_SUB(CURDATE(), INTERVAL 300 DAY), '성도', '세례', '장년부', '의료인', '', '818-555-0165', 'seohyun.bang@example.com'),
  ('demo_7351', 66, '64', '녀', '유하람', 'Yoo Haram', '여', '2017-06-06', '양', '미혼', DATE_SUB(CURDATE(), INTERVAL 300 DAY), '성도', '원입', '주일학교', '학생', '', '', ''),
  ('demo_7351', 67, '64', '자', '유준서', 'Yoo Junseo', '남', '2020-03-03', '양', '미혼', DATE_SUB(CURDATE(), INTERVAL 300 DAY), '성도', '원입', '주일학교', '학생', '', '', '');

-- Household values shared by a family: district, area, home telephone, ZIP, address (URL form), position.
CREATE TEMPORARY TABLE demo_household (
  family_code VARCHAR(10) NOT NULL PRIMARY KEY,
  kyogu VARCHAR(20) NOT NULL, guyuk VARCHAR(20) NOT NULL, home_tel VARCHAR(20) NOT NULL,
  post_num VARCHAR(10) NOT NULL, address VARCHAR(200) NOT NULL, lon VARCHAR(25) NOT NULL, lat VARCHAR(25) NOT NULL
) DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
INSERT INTO demo_household VALUES
  ('1',  '1교구', '한인타운1구역', '213-555-0111', '90005', '650+S+Berendo+St+Apt+210%2C+Los+Angeles%2C+CA', '-118.2937', '34.0590'),
  ('4',  '1교구', '한인타운1구역', '213-555-0140', '90010', '3800+Wilshire+Blvd+%231204%2C+Los+Angeles%2C+CA', '-118.3135', '34.0617'),
  ('8',  '1교구', '한인타운1구역', '213-555-0160', '90006', '928+S+Serrano+Ave+Apt+12%2C+Los+Angeles%2C+CA', '-118.3068', '34.0553'),
  ('21', '1교구', '한인타운1구역', '213-555-0114', '90005', '3550+W+6th+St+%23305%2C+Los+Angeles%2C+CA', '-118.3048', '34.0637'),
  ('62', '1교구', '한인타운1구역', '213-555-0115', '90006', '2815+W+Olympic+Blvd+%23303%2C+Los+Angeles%2C+CA', '-118.2912', '34.0527'),
  ('12', '1교구', '한인타운2구역', '213-555-0170', '90020', '540+S+Kingsley+Dr+%23407%2C+Los+Angeles%2C+CA', '-118.3033', '34.0650'),
  ('16', '1교구', '한인타운2구역', '323-555-0180', '90019', '1234+S+Van+Ness+Ave%2C+Los+Angeles%2C+CA', '-118.3175', '34.0480'),
  ('19', '1교구', '한인타운2구역', '213-555-0190', '90020', '455+S+Oxford+Ave+Apt+2%2C+Los+Angeles%2C+CA', '-118.3081', '34.0660'),
  ('24', '2교구', '글렌데일구역', '818-555-0120', '91202', '1520+Valley+View+Rd%2C+Glendale%2C+CA', '-118.2589', '34.1689'),
  ('28', '2교구', '글렌데일구역', '818-555-0131', '91208', '1433+N+Verdugo+Rd%2C+Glendale%2C+CA', '-118.2411', '34.1652'),
  ('35', '2교구', '글렌데일구역', '818-555-0161', '91203', '401+W+Lexington+Dr+%235%2C+Glendale%2C+CA', '-118.2610', '34.1518'),
  ('40', '2교구', '글렌데일구역', '818-555-0181', '91205', '1100+E+Broadway+Apt+210%2C+Glendale%2C+CA', '-118.2417', '34.1463'),
  ('64', '2교구', '글렌데일구역', '818-555-0191', '91201', '1700+Grandview+Ave%2C+Glendale%2C+CA', '-118.2799', '34.1719'),
  ('32', '2교구', '라크레센타구역', '818-555-0150', '91214', '3010+Montrose+Ave%2C+La+Crescenta%2C+CA', '-118.2366', '34.2235'),
  ('37', '2교구', '라크레센타구역', '818-555-0171', '91214', '4420+Rosemont+Ave%2C+La+Crescenta%2C+CA', '-118.2475', '34.2301'),
  ('42', '3교구', '풀러튼구역', '714-555-0110', '92833', '1500+W+Malvern+Ave%2C+Fullerton%2C+CA', '-117.9457', '33.8811'),
  ('45', '3교구', '풀러튼구역', '714-555-0120', '92835', '1620+Sunny+Crest+Dr%2C+Fullerton%2C+CA', '-117.9103', '33.8980'),
  ('52', '3교구', '풀러튼구역', '714-555-0141', '90620', '7800+Knott+Ave+%2320%2C+Buena+Park%2C+CA', '-118.0105', '33.8458'),
  ('60', '3교구', '풀러튼구역', '714-555-0180', '92832', '350+N+Harbor+Blvd+%238%2C+Fullerton%2C+CA', '-117.9239', '33.8741'),
  ('49', '3교구', '어바인구역', '949-555-0130', '92618', '48+Rockwood%2C+Irvine%2C+CA', '-117.7410', '33.6700'),
  ('54', '3교구', '어바인구역', '949-555-0160', '92620', '112+Tamarack%2C+Irvine%2C+CA', '-117.7601', '33.7105'),
  ('57', '3교구', '어바인구역', '949-555-0170', '92618', '5+Palatine%2C+Irvine%2C+CA', '-117.7350', '33.6620');

UPDATE Person p JOIN demo_household h ON h.family_code = p.FAMILY_CODE
   SET p.KYOGU = h.kyogu, p.GUYUK = h.guyuk, p.HOME_TEL = h.home_tel, p.post_num = h.post_num,
       p.ADDRESS = h.address, p.lon = h.lon, p.lat = h.lat,
       p.church = '새빛한인장로교회', p.faceimagepath = '', p.FAMILYIMAGEPATH = ''
 WHERE p.churchcode = 'demo_7351';

-- Leaders of districts and areas.
UPDATE Person SET IsKyoguLeader = 1 WHERE churchcode = 'demo_7351' AND PER_NUM IN (4, 24, 42);
UPDATE Person SET IsGuyukLeader = 1 WHERE churchcode = 'demo_7351' AND PER_NUM IN (8, 12, 28, 32, 45, 49);

-- Personal details of some members (dates of this kind are free texts).
UPDATE Person SET appointday = '2015-09-06', youa_day = '1985-04-07', baptday = '1985-04-07', youa_man = '강경호 목사',
       school = '대학원', lastschool = 'Fuller Theological Seminary', major = '신학', OFFICE_NAME = '새빛한인장로교회',
       OFFICE_TEL = '213-555-0110', prechurch = '서울 새문안교회', Marday = '1995-05-20', carnum = '7KDW214'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 1;
UPDATE Person SET youa_day = '1990-12-23', youa_man = '강경호 목사', Marday = '1995-05-20', school = '대학교', lastschool = '이화여자대학교', major = '음악'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 2;
UPDATE Person SET appointday = '2012-11-18', youa_day = '1980-12-25', baptday = '1980-12-25', youa_man = '이상철 목사',
       OFFICE_NAME = 'Wilshire Fresh Market', OFFICE_TEL = '213-555-0149', carnum = '8ABC123', Marday = '1988-10-15',
       prechurch = '동부한인교회', etc = '1교구 교구장. 어머니 박옥순 권사와 함께 거주.'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 4;
UPDATE Person SET appointday = '2015-11-22', youa_day = '1984-04-22', Marday = '1988-10-15' WHERE churchcode = 'demo_7351' AND PER_NUM = 5;
UPDATE Person SET school = '대학교', lastschool = 'UCLA', major = 'Computer Science', OFFICE_NAME = 'Westside Tech', OFFICE_TEL = '310-555-0106'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 6;
UPDATE Person SET appointday = '2019-11-24', youa_day = '2001-04-15', youa_man = '최은혁 목사', Leader = '김성호', leader_tel = '213-555-0142',
       OFFICE_NAME = 'Pacific Logistics', OFFICE_TEL = '213-555-0188', Marday = '2003-06-14'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 8;
UPDATE Person SET appointday = '2021-01-03', OFFICE_NAME = 'Koreatown Dental', OFFICE_TEL = '213-555-0187', Marday = '2009-09-26'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 12;
UPDATE Person SET appointday = '2010-11-21', youa_day = '1975-12-21', Marday = '1984-05-12', carnum = '6GLN058'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 24;
UPDATE Person SET appointday = '2018-11-25', OFFICE_NAME = 'Glendale Dental Group', OFFICE_TEL = '818-555-0199', Marday = '2006-04-29'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 28;
UPDATE Person SET Leader = '정재원', leader_tel = '818-555-0128', prechurch = '시카고 한인교회', etc = '새가족반 수강 중.'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 35;
UPDATE Person SET school = '대학교', lastschool = 'UC Irvine', major = '간호학', OFFICE_NAME = 'Orange Care Hospital'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 44;
UPDATE Person SET appointday = '2014-11-16', youa_day = '1978-03-26', OFFICE_NAME = 'Fullerton Family Clinic', OFFICE_TEL = '714-555-0198',
       school = '대학원', lastschool = 'USC', major = '의학', Marday = '1986-11-08'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 42;
UPDATE Person SET appointday = '2020-11-22', OFFICE_NAME = 'Chapman Auto Body', OFFICE_TEL = '714-555-0197' WHERE churchcode = 'demo_7351' AND PER_NUM = 45;
UPDATE Person SET appointday = '1995-11-19', Studay = '2017-11-19', etc = '2017년 은퇴.' WHERE churchcode = 'demo_7351' AND PER_NUM = 52;
UPDATE Person SET Leader = '임성민', leader_tel = '949-555-0154', prechurch = '', etc = '새가족. 자녀 백도현 주일학교 등록.'
 WHERE churchcode = 'demo_7351' AND PER_NUM = 57;

-- A contributing organisation entered by the finance program.
INSERT INTO Person (churchcode, PER_NUM, NAME, FAMILY_CODE, BIRTHDAY, REGISTDAY, KYOGU, GUYUK, STATE) VALUES
  ('demo_7351', 68, 'LA밀알선교회', 'LA밀알선교회', '2019-01-06', '2019-01-06', '1교구', '한인타운1구역', '헌금기관');

-- ===================================================================================
-- demo_7351: removed members and registration rows
-- ===================================================================================
UPDATE Person SET STATE = '이사'       WHERE churchcode = 'demo_7351' AND PER_NUM = 20;
UPDATE Person SET STATE = '사망'       WHERE churchcode = 'demo_7351' AND PER_NUM = 34;
UPDATE Person SET STATE = '장기결석'   WHERE churchcode = 'demo_7351' AND PER_NUM = 40;
UPDATE Person SET STATE = '타교회출석' WHERE churchcode = 'demo_7351' AND PER_NUM = 60;

INSERT INTO PersonDel (churchcode, per_num, name, out_reason, out_date, state, death_date) VALUES
  ('demo_7351', 20, '임재현', '텍사스 달라스로 이사', DATE_SUB(CURDATE(), INTERVAL 200 DAY), '이사', NULL),
  ('demo_7351', 34, '이순자', '노환으로 소천', DATE_SUB(CURDATE(), INTERVAL 50 DAY), '사망', DATE_SUB(CURDATE(), INTERVAL 52 DAY)),
  ('demo_7351', 40, '윤태호', '6개월 이상 출석하지 않음', DATE_SUB(CURDATE(), INTERVAL 30 DAY), '장기결석', NULL),
  ('demo_7351', 60, '전소희', '직장 근처 교회 출석', DATE_SUB(CURDATE(), INTERVAL 120 DAY), '타교회출석', NULL);

-- Family members entered through the family form leave a registration row (it has no date of death).
INSERT INTO PersonDel (churchcode, per_num, name, out_reason, out_date, state, death_date)
  SELECT churchcode, PER_NUM, NAME, '', REGISTDAY, '교인', NULL
    FROM Person
   WHERE churchcode = 'demo_7351' AND STATE = '교인' AND relation <> '세대주'
   ORDER BY PER_NUM;

-- ===================================================================================
-- demo_7351: history records (0 office, 1 department, 2 service department,
-- 3 anniversary, 4 training)
-- ===================================================================================
SET @this_year_end := CONCAT(YEAR(CURDATE()), '-12');

-- Church office: TermRecord office, JikbunDay installation date, JikbunChurch church, Ext note.
INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, Term, TermRecord, Ext, JikbunDay, JikbunChurch) VALUES
  ('demo_7351',  1, 0, '', '목사', '담임목사 취임', '2015-09-06', '새빛한인장로교회'),
  ('demo_7351',  4, 0, '', '안수집사', '', '2003-11-16', '동부한인교회'),
  ('demo_7351',  4, 0, '', '장로', '장로 임직', '2012-11-18', '새빛한인장로교회'),
  ('demo_7351',  5, 0, '', '권사', '', '2015-11-22', '새빛한인장로교회'),
  ('demo_7351',  8, 0, '', '안수집사', '', '2019-11-24', '새빛한인장로교회'),
  ('demo_7351', 24, 0, '', '장로', '장로 임직', '2010-11-21', '새빛한인장로교회'),
  ('demo_7351', 25, 0, '', '권사', '', '2012-11-18', '새빛한인장로교회'),
  ('demo_7351', 28, 0, '', '안수집사', '', '2018-11-25', '새빛한인장로교회'),
  ('demo_7351', 42, 0, '', '장로', '장로 임직', '2014-11-16', '새빛한인장로교회'),
  ('demo_7351', 45, 0, '', '안수집사', '', '2020-11-22', '새빛한인장로교회'),
  ('demo_7351', 52, 0, '', '장로', '', '1995-11-19', '새빛한인장로교회'),
  ('demo_7351', 52, 0, '', '은퇴장로', '은퇴 예식', '2017-11-19', '새빛한인장로교회');

-- Department and service department: Term "yyyy-mm ~ yyyy-mm", TermRecord, Ext note; JikbunDay = time of writing.
INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, Term, TermRecord, Ext, JikbunDay, JikbunChurch) VALUES
  ('demo_7351',  6, 1, '2006-04 ~ 2014-06', '중고등부', '', '2014-07-06 12:10:00', ''),
  ('demo_7351',  6, 1, '2014-07 ~ 2018-06', '대학부', '', '2018-07-01 12:15:00', ''),
  ('demo_7351',  6, 1, CONCAT('2018-07 ~ ', @this_year_end), '청년부', '', '2018-07-01 12:16:00', ''),
  ('demo_7351', 39, 1, '2014-03 ~ 2019-12', '중고등부', '', '2020-01-05 12:00:00', ''),
  ('demo_7351', 39, 1, CONCAT('2020-01 ~ ', @this_year_end), '청년부', '', '2020-01-05 12:01:00', ''),
  ('demo_7351', 47, 1, '2012-10 ~ 2020-12', '주일학교', '', '2021-01-03 12:30:00', ''),
  ('demo_7351', 47, 1, CONCAT('2021-01 ~ ', @this_year_end), '중고등부', '', '2021-01-03 12:31:00', ''),
  ('demo_7351',  2, 2, CONCAT('2016-01 ~ ', @this_year_end), '찬양대', '알토', '2016-01-10 13:00:00', ''),
  ('demo_7351',  9, 2, CONCAT('2012-01 ~ ', @this_year_end), '교사', '유년부 담당', '2012-01-08 13:00:00', ''),
  ('demo_7351', 13, 2, CONCAT('2014-01 ~ ', @this_year_end), '찬양대', '소프라노', '2014-01-05 13:00:00', ''),
  ('demo_7351', 28, 2, CONCAT('2010-01 ~ ', @this_year_end), '찬양대', '베이스 파트장', '2010-01-10 13:00:00', ''),
  ('demo_7351', 32, 2, '2011-01 ~ 2019-12', '차량', '', '2011-01-09 13:00:00', ''),
  ('demo_7351', 32, 2, CONCAT('2020-01 ~ ', @this_year_end), '안내', '', '2020-01-05 13:00:00', ''),
  ('demo_7351', 39, 2, CONCAT('2020-01 ~ ', @this_year_end), '찬양대', '', '2020-01-05 13:10:00', ''),
  ('demo_7351', 39, 2, CONCAT('2022-03 ~ ', @this_year_end), '교사', '초등부', '2022-03-06 13:10:00', '');

-- Anniversaries: Term the day, TermRecord the content.
INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, Term, TermRecord, Ext, JikbunDay, JikbunChurch) VALUES
  ('demo_7351',  1, 3, '1995-05-20', '결혼기념일', '', '2015-09-13 14:00:00', ''),
  ('demo_7351',  4, 3, '1988-10-15', '결혼기념일', '', '2006-04-23 14:00:00', ''),
  ('demo_7351',  8, 3, '2011-02-13', '교회 등록', '김성호 장로 인도', '2011-02-20 14:00:00', ''),
  ('demo_7351', 24, 3, '1984-05-12', '결혼기념일', '', '2005-03-20 14:00:00', ''),
  ('demo_7351', 42, 3, '2006-09-03', '교회 등록', '', '2006-09-10 14:00:00', '');

-- Training: Term "start~end", TermRecord course, JikbunChurch institution, Ext note.
INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, Term, TermRecord, Ext, JikbunDay, JikbunChurch) VALUES
  ('demo_7351',  4, 4, '2019-03-03~2019-11-24', '제자훈련', '수료', '2019-11-24 15:00:00', '새빛한인장로교회'),
  ('demo_7351',  8, 4, '2019-03-03~2019-11-24', '제자훈련', '수료', '2019-11-24 15:00:00', '새빛한인장로교회'),
  ('demo_7351',  9, 4, '2021-09-12~2021-11-28', '교사대학', '수료', '2021-11-28 15:00:00', '남가주교사협의회'),
  ('demo_7351', 28, 4, '2018-03-04~2018-05-27', '성경통독', '', '2018-05-27 15:00:00', '새빛한인장로교회'),
  ('demo_7351', 35, 4,
   CONCAT(DATE_FORMAT(DATE_SUB(CURDATE(), INTERVAL 21 DAY), '%Y-%m-%d'), '~', DATE_FORMAT(DATE_ADD(CURDATE(), INTERVAL 7 DAY), '%Y-%m-%d')),
   '새가족반', '3주차 수강 중', DATE_SUB(NOW(), INTERVAL 21 DAY), '새빛한인장로교회'),
  ('demo_7351', 57, 4,
   CONCAT(DATE_FORMAT(DATE_SUB(CURDATE(), INTERVAL 21 DAY), '%Y-%m-%d'), '~', DATE_FORMAT(DATE_ADD(CURDATE(), INTERVAL 7 DAY), '%Y-%m-%d')),
   '새가족반', '3주차 수강 중', DATE_SUB(NOW(), INTERVAL 21 DAY), '새빛한인장로교회');

-- ===================================================================================
-- demo_7351: member notes
-- ===================================================================================
INSERT INTO PersonMemo (churchcode, per_num, recorddate, etc, completed) VALUES
  ('demo_7351',  4, DATE_SUB(NOW(), INTERVAL 27 DAY), '어머니 박옥순 권사 무릎 수술. 중보기도 요청.', '진행중'),
  ('demo_7351',  4, DATE_SUB(NOW(), INTERVAL 90 DAY), '사업장 이전 완료. 감사 예배 드림.', '완료'),
  ('demo_7351', 12, DATE_SUB(NOW(), INTERVAL 40 DAY), '구역 모임 장소로 집을 제공하기로 함.', '일반'),
  ('demo_7351', 35, DATE_SUB(NOW(), INTERVAL 14 DAY), '새가족반 2주차 참석. 부부가 함께 등록.', '진행중'),
  ('demo_7351', 57, DATE_SUB(NOW(), INTERVAL 6 DAY), '첫 심방 완료. 자녀 주일학교 적응 중.', '진행중'),
  ('demo_7351', 40, DATE_SUB(NOW(), INTERVAL 35 DAY), '3개월 이상 결석. 전화 연락이 되지 않음.', '일반');

-- ===================================================================================
-- demo_7351: group members (keyed by group name)
-- ===================================================================================
INSERT INTO GroupMembers (churchcode, groupname, per_num)
  SELECT churchcode, KYOGU, PER_NUM FROM Person
   WHERE churchcode = 'demo_7351' AND STATE = '교인' AND KYOGU <> '' ORDER BY PER_NUM;
INSERT INTO GroupMembers (churchcode, groupname, per_num)
  SELECT churchcode, GUYUK, PER_NUM FROM Person
   WHERE churchcode = 'demo_7351' AND STATE = '교인' AND GUYUK <> '' ORDER BY PER_NUM;
INSERT INTO GroupMembers (churchcode, groupname, per_num)
  SELECT churchcode, '할렐루야찬양대', PER_NUM FROM Person
   WHERE churchcode = 'demo_7351' AND STATE = '교인' AND support_part LIKE '%찬양대%' ORDER BY PER_NUM;
INSERT INTO GroupMembers (churchcode, groupname, per_num)
  SELECT churchcode, IF(SEX = '남', '남선교회', '여선교회'), PER_NUM FROM Person
   WHERE churchcode = 'demo_7351' AND STATE = '교인' AND wedding = '기혼' ORDER BY PER_NUM;
INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES
  ('demo_7351', '찬양대 리더', 28), ('demo_7351', '찬양대 리더', 13), ('demo_7351', '찬양대 리더', 2),
  ('demo_7351', '청년찬양팀', 6), ('demo_7351', '청년찬양팀', 26), ('demo_7351', '청년찬양팀', 39), ('demo_7351', '청년찬양팀', 44),
  ('demo_7351', '새가족반', 35), ('demo_7351', '새가족반', 36), ('demo_7351', '새가족반', 57), ('demo_7351', '새가족반', 58),
  ('demo_7351', '새가족반', 64), ('demo_7351', '새가족반', 65),
  ('demo_7351', '제자훈련반', 4), ('demo_7351', '제자훈련반', 8), ('demo_7351', '제자훈련반', 9),
  ('demo_7351', '제자훈련반', 12), ('demo_7351', '제자훈련반', 45), ('demo_7351', '제자훈련반', 49),
  ('demo_7351', '성경통독반', 5), ('demo_7351', '성경통독반', 24), ('demo_7351', '성경통독반', 25),
  ('demo_7351', '성경통독반', 42), ('demo_7351', '성경통독반', 43), ('demo_7351', '성경통독반', 52), ('demo_7351', '성경통독반', 53);

-- ===================================================================================
-- demo_7351: pastoral visits (sb_code = family code)
-- ===================================================================================
INSERT INTO simbang (churchcode, sb_date, sb_pastor, sb_name, sb_subject, sb_gyogu, sb_guyuk, sb_memo, sb_code) VALUES
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 6 DAY),   '최은혁', '백승훈', '새가족 심방', '3교구', '어바인구역', '새가족 가정 첫 심방.\r\n자녀 백도현 주일학교 안내.', '57'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 9 DAY),   '한승우', '유현우', '이사 심방', '2교구', '글렌데일구역', '새 집으로 이사. 가정 예배 드림.', '64'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 13 DAY),  '한승우', '오준석', '새가족 정착 심방', '2교구', '글렌데일구역', '구역 모임 참석 권면.', '35'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 20 DAY),  '최은혁', '김성호', '대심방', '1교구', '한인타운1구역', '가정의 평안과 사업장을 위해 기도.', '4'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 27 DAY),  '최은혁', '박옥순', '병문안', '1교구', '한인타운1구역', '무릎 수술 후 회복 중.\r\n병원 방문.', '4'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 34 DAY),  '한승우', '이동건', '대심방', '1교구', '한인타운2구역', '구역 모임 장소 제공에 감사.', '12'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 41 DAY),  '최은혁', '박영수', '대심방', '2교구', '글렌데일구역', '자녀 박지훈 직장을 위해 기도.', '24'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 48 DAY),  '한승우', '신동욱', '위로 심방', '2교구', '라크레센타구역', '모친 이순자 권사 소천. 유가족 위로.', '32'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 55 DAY),  '윤다은', '강민호', '자녀 양육 상담', '1교구', '한인타운2구역', '강예린 주일학교 생활 상담.', '16'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 62 DAY),  '최은혁', '이정민', '대심방', '3교구', '풀러튼구역', '가정 예배.', '42'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 69 DAY),  '한승우', '김태윤', '사업장 심방', '3교구', '풀러튼구역', '정비소 확장 감사.', '45'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 83 DAY),  '최은혁', '권오성', '생신 심방', '3교구', '풀러튼구역', '부부 건강을 위해 기도.', '52'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 97 DAY),  '한승우', '홍석진', '대심방', '3교구', '어바인구역', '자녀 진학 문제로 기도.', '49'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 111 DAY), '최은혁', '조영희', '건강 심방', '1교구', '한인타운2구역', '혈압 관리 중.', '19'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 125 DAY), '윤다은', '장민수', '대심방', '2교구', '라크레센타구역', '장유나 교사 봉사 격려.', '37'),
  ('demo_7351', DATE_SUB(CURDATE(), INTERVAL 140 DAY), '한승우', '양재석', '개업 심방', '1교구', '한인타운1구역', '새 가게 개업 예배.', '62');

-- ===================================================================================
-- demo_7351: attendance of the last nine Sundays and eight Wednesdays
-- ===================================================================================
-- n-th last Sunday (n = 0 is today when today is a Sunday); about four in five attend.
INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay)
  SELECT p.churchcode, p.PER_NUM, p.NAME, '주일예배', d.day
    FROM Person p
    JOIN (SELECT n, DATE_SUB(CURDATE(), INTERVAL (DAYOFWEEK(CURDATE()) - 1 + 7 * n) DAY) AS day
            FROM demo_week WHERE n <= 8) d
   WHERE p.churchcode = 'demo_7351' AND p.STATE = '교인' AND p.PER_NUM MOD 4 <> 3
     AND (p.PER_NUM * 7 + d.n * 3) MOD 10 < 8 AND d.day >= p.REGISTDAY
   ORDER BY d.day, p.PER_NUM;

-- Wednesdays: the elders, deaconesses and ordained deacons.
INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay)
  SELECT p.churchcode, p.PER_NUM, p.NAME, '수요예배', d.day
    FROM Person p
    JOIN (SELECT n, DATE_SUB(CURDATE(), INTERVAL ((DAYOFWEEK(CURDATE()) + 3) MOD 7 + 7 * n) DAY) AS day
            FROM demo_week WHERE n <= 7) d
   WHERE p.churchcode = 'demo_7351' AND p.STATE = '교인' AND p.JIKBUN IN ('장로', '권사', '안수집사', '목사')
     AND (p.PER_NUM + d.n) MOD 3 <> 0
   ORDER BY d.day, p.PER_NUM;

-- ===================================================================================
-- demo_7351: activity log
-- ===================================================================================
INSERT INTO Log (churchcode, logdate, loguser, logwork, logdetail) VALUES
  ('demo_7351', DATE_FORMAT(DATE_SUB(NOW(), INTERVAL 56 DAY), '%Y-%m-%d %H:%i:%s'), 'demo1', '새신자등록', '57'),
  ('demo_7351', DATE_FORMAT(DATE_SUB(NOW(), INTERVAL 56 DAY), '%Y-%m-%d %H:%i:%s'), 'demo1', '가족추가', '58'),
  ('demo_7351', DATE_FORMAT(DATE_SUB(NOW(), INTERVAL 50 DAY), '%Y-%m-%d %H:%i:%s'), 'demo1', '제적추가', '34_이순자;제적추가'),
  ('demo_7351', DATE_FORMAT(DATE_SUB(NOW(), INTERVAL 6 DAY), '%Y-%m-%d %H:%i:%s'), 'demo1', '심방추가', '가족57;심방대상백승훈;추가'),
  ('demo_7351', DATE_FORMAT(DATE_SUB(NOW(), INTERVAL 3 DAY), '%Y-%m-%d %H:%i:%s'), 'fin1', '재정로그인', 'fin1;로그인'),
  ('demo_7351', DATE_FORMAT(DATE_ADD(DATE_SUB(NOW(), INTERVAL 3 DAY), INTERVAL 2 HOUR), '%Y-%m-%d %H:%i:%s'), 'fin1', '재정로그아웃', 'fin1;로그아웃'),
  ('demo_7351', DATE_FORMAT(DATE_SUB(NOW(), INTERVAL 1 DAY), '%Y-%m-%d %H:%i:%s'), 'kyogu1', '로그인', 'kyogu1;로그인;00-1A-2B-3C-4D-5E'),
  ('demo_7351', DATE_FORMAT(DATE_SUB(NOW(), INTERVAL 2 HOUR), '%Y-%m-%d %H:%i:%s'), 'demo1', '로그인', 'demo1;로그인;00-1A-2B-3C-4D-5F'),
  ('demo_7351', DATE_FORMAT(DATE_SUB(NOW(), INTERVAL 110 MINUTE), '%Y-%m-%d %H:%i:%s'), 'demo1', '정보조회', '4'),
  ('demo_7351', DATE_FORMAT(DATE_SUB(NOW(), INTERVAL 100 MINUTE), '%Y-%m-%d %H:%i:%s'), 'demo1', '정보수정', '4');

-- ===================================================================================
-- demo_7351: sent text messages
-- ===================================================================================
INSERT INTO smslog (churchcode, name, hand_phone, sender, sender_phone, message, createat) VALUES
  ('demo_7351', '백승훈', '949-555-0157', '최은혁 목사', '213-555-0101', '새빛교회에 오신 것을 환영합니다. 새가족반은 주일 오후 1시입니다.\n회신: 213-555-0101', DATE_SUB(NOW(), INTERVAL 50 DAY)),
  ('demo_7351', '김성호', '213-555-0142', '새빛한인장로교회', '213-555-0110', '이번 주 구역장 모임은 금요일 저녁 7시입니다.\n회신: 213-555-0110', DATE_SUB(NOW(), INTERVAL 12 DAY)),
  ('demo_7351', '박정훈', '213-555-0108', '새빛한인장로교회', '213-555-0110', '이번 주 구역장 모임은 금요일 저녁 7시입니다.\n회신: 213-555-0110', DATE_SUB(NOW(), INTERVAL 12 DAY)),
  ('demo_7351', '', '818-555-0128', '새빛한인장로교회', '213-555-0110', '생일을 축하드립니다!\n회신: 213-555-0110', DATE_SUB(NOW(), INTERVAL 1 HOUR));

-- ===================================================================================
-- demo_7351: offerings of the last thirteen Sundays (whole dollars)
-- ===================================================================================
CREATE TEMPORARY TABLE demo_sunday AS
  SELECT n, DATE_SUB(CURDATE(), INTERVAL (DAYOFWEEK(CURDATE()) - 1 + 7 * n) DAY) AS day FROM demo_week;

-- Weekly offering of most households.
INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, anonymous)
  SELECT p.churchcode, p.NAME, p.PER_NUM, s.day, '주정헌금', 10 + (p.PER_NUM MOD 4) * 10, 0
    FROM Person p JOIN demo_sunday s
   WHERE p.churchcode = 'demo_7351' AND p.STATE = '교인' AND p.relation = '세대주'
     AND (p.PER_NUM + s.n) MOD 3 <> 0 AND s.day >= p.REGISTDAY
   ORDER BY s.day, p.PER_NUM;

-- Monthly tithe of every household and of two working young adults.
INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, anonymous)
  SELECT p.churchcode, p.NAME, p.PER_NUM, s.day, '십일조', 200 + ((p.PER_NUM * 37) MOD 9) * 50, 0
    FROM Person p JOIN demo_sunday s
   WHERE p.churchcode = 'demo_7351' AND p.STATE = '교인' AND (p.relation = '세대주' OR p.PER_NUM IN (6, 26))
     AND s.n MOD 4 = p.PER_NUM MOD 4 AND s.day >= p.REGISTDAY
   ORDER BY s.day, p.PER_NUM;

-- Thanksgiving, mission and relief offerings.
INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, anonymous)
  SELECT p.churchcode, p.NAME, p.PER_NUM, s.day, '감사헌금', 50 + (s.n MOD 3) * 50, 0
    FROM Person p JOIN demo_sunday s
   WHERE p.churchcode = 'demo_7351' AND p.STATE = '교인' AND p.relation = '세대주'
     AND (p.PER_NUM * 3 + s.n) MOD 7 = 0 AND s.day >= p.REGISTDAY
   ORDER BY s.day, p.PER_NUM;
INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, anonymous)
  SELECT p.churchcode, p.NAME, p.PER_NUM, s.day, '선교헌금', 30, 0
    FROM Person p JOIN demo_sunday s
   WHERE p.churchcode = 'demo_7351' AND p.STATE = '교인' AND p.relation = '세대주'
     AND p.PER_NUM MOD 2 = 0 AND s.n MOD 4 = 1 AND s.day >= p.REGISTDAY
   ORDER BY s.day, p.PER_NUM;
INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, anonymous)
  SELECT p.churchcode, p.NAME, p.PER_NUM, s.day, '구제헌금', 20, 0
    FROM Person p JOIN demo_sunday s
   WHERE p.churchcode = 'demo_7351' AND p.STATE = '교인' AND p.relation = '세대주'
     AND p.PER_NUM MOD 3 = 0 AND s.n MOD 4 = 3 AND s.day >= p.REGISTDAY
   ORDER BY s.day, p.PER_NUM;

-- Building fund of the members who pledged it, and the mission pledge of member 42.
INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, anonymous)
  SELECT p.churchcode, p.NAME, p.PER_NUM, s.day, IF(p.PER_NUM = 42, '선교헌금', '건축헌금'), IF(p.PER_NUM = 42, 200, 500), 0
    FROM Person p JOIN demo_sunday s
   WHERE p.churchcode = 'demo_7351' AND p.PER_NUM IN (4, 24, 42, 45) AND s.n MOD 4 = 2
   ORDER BY s.day, p.PER_NUM;

-- Family offerings carry both names.
UPDATE CONTRIBUTION SET name = '김성호,이미경' WHERE churchcode = 'demo_7351' AND per_num = 4 AND contriName = '십일조';
UPDATE CONTRIBUTION SET name = '박영수,최정숙' WHERE churchcode = 'demo_7351' AND per_num = 24 AND contriName = '감사헌금';

-- Single offerings: anonymous thanksgiving, a set-aside designated offering, the organisation.
INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, anonymous)
  SELECT 'demo_7351', '양재석', 62, day, '감사헌금', 1000, 1 FROM demo_sunday WHERE n = 1;
INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, anonymous)
  SELECT 'demo_7351', '문혜영', 43, day, '감사헌금', 300, 1 FROM demo_sunday WHERE n = 5;
INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, anonymous)
  SELECT 'demo_7351', '김태윤', 45, day, '지정헌금', 700, 0 FROM demo_sunday WHERE n = 3;
INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, anonymous)
  SELECT 'demo_7351', 'LA밀알선교회', 68, day, '선교헌금', 1000, 0 FROM demo_sunday WHERE n IN (0, 4, 8, 12);

-- ===================================================================================
-- demo_7351: pledges (history section 10) for the current year
-- ===================================================================================
-- Term "YYYY-MM ~ YYYY-MM", TermRecord offering type, Ext pledged amount,
-- JikbunChurch the amount given so far as shown when the pledge was saved.
INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, Term, TermRecord, Ext, JikbunDay, JikbunChurch)
  SELECT 'demo_7351', p.per_num, 10, @period, p.kind, p.amount, NULL,
         CAST((SELECT COALESCE(SUM(c.Cash), 0) FROM CONTRIBUTION c
                WHERE c.churchcode = 'demo_7351' AND c.per_num = p.per_num AND c.contriName = p.kind
                  AND YEAR(c.ContriDay) = YEAR(CURDATE())) AS UNSIGNED)
    FROM (SELECT 4 AS per_num, '건축헌금' AS kind, '6000' AS amount
          UNION ALL SELECT 24, '건축헌금', '5000'
          UNION ALL SELECT 45, '건축헌금', '3000'
          UNION ALL SELECT 42, '선교헌금', '2400') p;

-- ===================================================================================
-- demo_7351: expense accounts of the church (besides the shared ones)
-- ===================================================================================
INSERT INTO InOutAccount (churchcode, Alias, Groupname, name, Acct, Reftype, inouttype, AmountTransfer) VALUES
  ('demo_7351', '7001', '행사비', '창립기념행사', 5, 0, 1, 0),
  ('demo_7351', '7002', '행사비', '여름수련회', 5, 0, 1, 0),
  ('demo_7351', '7003', '행사비', '성탄절행사', 5, 0, 1, 0),
  ('demo_7351', '4005', '선교비', '멕시코단기선교', 5, 0, 1, 0);

-- ===================================================================================
-- demo_7351: expense vouchers of the last three months
-- ===================================================================================
-- Numbered per record date: "YYYY-MM-DD-00001", "-00002", ...; the expense date is never
-- later than the record date.
CREATE TEMPORARY TABLE demo_voucher (
  record_ago INT NOT NULL, seq INT NOT NULL, spent_ago INT NOT NULL, account VARCHAR(10) NOT NULL,
  amount DECIMAL(14,2) NOT NULL, dept VARCHAR(50) NOT NULL, memo VARCHAR(200) NOT NULL,
  PRIMARY KEY (record_ago, seq)
) DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
INSERT INTO demo_voucher VALUES
  ( 1, 1,  1, '2004',   85,    '장년부',   '주일 강단 꽃꽂이'),
  ( 1, 2,  3, '6006',   46.5,  '관리부',   '복사용지와 토너'),
  ( 3, 1,  3, '3001',  120,    '주일학교', '공과 간식'),
  ( 5, 1,  5, '6001', 4500,    '관리부',   '월 임대료'),
  ( 5, 2,  5, '1001', 6000,    '당회',     '담임목사 사례비'),
  ( 5, 3,  5, '1002', 4000,    '당회',     '부목사 사례비'),
  ( 8, 1,  9, '6002',  342.18, '관리부',   '전기요금'),
  ( 8, 2, 10, '6004',  148.9,  '관리부',   '인터넷과 전화'),
  (12, 1, 12, '4001', 1000,    '선교부',   '필리핀 선교사 후원'),
  (15, 1, 16, '2002',   95,    '장년부',   '성찬 떡과 포도주스'),
  (19, 1, 19, '5001',  300,    '구제부',   '어려운 가정 식료품 지원'),
  (22, 1, 23, '3003',  250,    '청년부',   '청년부 수련회 준비'),
  (26, 1, 26, '7002', 1800,    '교육부',   '여름수련회 장소 예약금'),
  (30, 1, 30, '9001',   12.45, '재정부',   '예금이자'),
  (35, 1, 35, '6001', 4500,    '관리부',   '월 임대료'),
  (35, 2, 35, '1001', 6000,    '당회',     '담임목사 사례비'),
  (35, 3, 35, '1002', 4000,    '당회',     '부목사 사례비'),
  (38, 1, 39, '6002',  318.4,  '관리부',   '전기요금'),
  (38, 2, 40, '6004',  148.9,  '관리부',   '인터넷과 전화'),
  (42, 1, 42, '4005', 2500,    '선교부',   '멕시코 단기선교 항공권'),
  (47, 1, 48, '3002',  180,    '중고등부', '중고등부 교재'),
  (52, 1, 52, '6005',  210.75, '관리부',   '교회 차량 정비'),
  (58, 1, 58, '2003',  500,    '장년부',   '부흥회 강사 사례'),
  (60, 1, 60, '9002',  150,    '재정부',   '바자회 수익'),
  (65, 1, 65, '6001', 4500,    '관리부',   '월 임대료'),
  (65, 2, 65, '1001', 6000,    '당회',     '담임목사 사례비'),
  (65, 3, 65, '1002', 4000,    '당회',     '부목사 사례비'),
  (68, 1, 69, '6002',  355.02, '관리부',   '전기요금'),
  (68, 2, 70, '6004',  148.9,  '관리부',   '인터넷과 전화'),
  (75, 1, 75, '6007',  890,    '관리부',   '건물 보험료'),
  (82, 1, 82, '5002', 1000,    '장학부',   '대학 장학금'),
  (88, 1, 88, '4003',  800,    '선교부',   '선교사 후원'),
  (95, 1, 95, '6001', 4500,    '관리부',   '월 임대료'),
  (95, 2, 95, '1001', 6000,    '당회',     '담임목사 사례비'),
  (95, 3, 95, '1002', 4000,    '당회',     '부목사 사례비');

INSERT INTO INOUT_ (churchcode, transactid, transactdate, busipartid, inchargeid, inoutdate, inoutaccountid,
                    amount, Reftype, Refid, Refalias, Refname, RefMemo)
  SELECT 'demo_7351',
         CONCAT(DATE_FORMAT(DATE_SUB(CURDATE(), INTERVAL v.record_ago DAY), '%Y-%m-%d'), '-', LPAD(v.seq, 5, '0')),
         DATE_SUB(CURDATE(), INTERVAL v.record_ago DAY), 0, 0,
         DATE_SUB(CURDATE(), INTERVAL v.spent_ago DAY), v.account,
         v.amount, 0, 0, 'fin1', v.dept, v.memo
    FROM demo_voucher v
   ORDER BY v.record_ago DESC, v.seq;

-- ===================================================================================
-- demo_7351: budget lines of the current fiscal period
-- ===================================================================================
-- Income lines: one per offering type with its budget.
INSERT INTO BudgetTable (churchcode, CodeID, BudgetName, AmountMoney, BudgetTerm)
  SELECT churchcode, 0, CodeSValue, CodeAmount, @period FROM CodeList
   WHERE churchcode = 'demo_7351' AND CodeID = 14 AND CodeAmount > 0 ORDER BY REC_ID;

-- Expense lines per account.
INSERT INTO BudgetTable (churchcode, CodeID, BudgetAlias, BudgetGroup, BudgetName, AmountMoney, BudgetTerm, etc) VALUES
  ('demo_7351', 1, '1001', '인건비', '담임목사사례비', 72000, @period, ''),
  ('demo_7351', 1, '1002', '인건비', '부교역자사례비', 48000, @period, ''),
  ('demo_7351', 1, '2001', '예배비', '예배용품',        3000, @period, ''),
  ('demo_7351', 1, '2002', '예배비', '성찬비',          1200, @period, '연 4회'),
  ('demo_7351', 1, '3001', '교육비', '주일학교',        6000, @period, ''),
  ('demo_7351', 1, '3002', '교육비', '중고등부',        4800, @period, ''),
  ('demo_7351', 1, '3003', '교육비', '청년부',          4800, @period, ''),
  ('demo_7351', 1, '4001', '선교비', '해외선교',       12000, @period, ''),
  ('demo_7351', 1, '4005', '선교비', '멕시코단기선교',  8000, @period, '여름 단기선교'),
  ('demo_7351', 1, '5001', '구제비', '구제비',          6000, @period, ''),
  ('demo_7351', 1, '6001', '관리비', '임대료',         54000, @period, ''),
  ('demo_7351', 1, '6002', '관리비', '전기료',          4200, @period, ''),
  ('demo_7351', 1, '6004', '관리비', '통신비',          1800, @period, ''),
  ('demo_7351', 1, '7001', '행사비', '창립기념행사',    5000, @period, ''),
  ('demo_7351', 1, '7002', '행사비', '여름수련회',      9000, @period, '');

-- ===================================================================================
-- test_0001: a small second church, to check that churches stay apart
-- ===================================================================================
-- Its member 4 has the same number and name as member 4 of demo_7351.
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged, CodeCharged2, CodeUserName) VALUES
  ('test_0001', 0, '0', 'test1',    @pw, 1, '',        '', '정대현'),
  ('test_0001', 1, '0', 'testfin1', @pw, 1, '재정추가', '', '재정담당');
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel)
  SELECT 'test_0001', code, '0', '', 'test1', 1 FROM demo_right ORDER BY code;

INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('test_0001',  4, '0', '', '대한예수교장로회 통합', 0),
  ('test_0001',  5, '0', '', '페더럴웨이 소망교회', 0),
  ('test_0001',  6, '0', '', '253-555-0190', 0),
  ('test_0001',  7, '0', '', '33500 1st Way S, Federal Way, WA 98003', 0),
  ('test_0001', 28, '0', '', CAST(YEAR(CURDATE()) AS CHAR), 0),
  ('test_0001', 20, '0', '', @period, 0),
  ('test_0001', 30, '0', '', 'USD', 0),
  ('test_0001',  2, '0', '담임목사', '정대현', 0),
  ('test_0001',  8, '16696', '', '목사', 0),
  ('test_0001',  8, '16696', '', '장로', 0),
  ('test_0001',  8, '16696', '', '집사', 0),
  ('test_0001',  8, '16696', '', '성도', 0),
  ('test_0001',  9, '16697', '', '세례', 0),
  ('test_0001',  9, '16697', '', '학습', 0),
  ('test_0001', 10, '16698', '', '장년부', 0),
  ('test_0001', 10, '16698', '', '청년부', 0),
  ('test_0001', 12, '16700', '김성호', '1교구', 0),
  ('test_0001', 19, '16705', '', '주일예배', 0),
  ('test_0001', 19, '16705', '', '수요예배', 0),
  ('test_0001', 23, '16706', '김성호', '1구역', 0),
  ('test_0001', 115, '0', '', '속회', 0);
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeAmount, CodeCharged) VALUES
  ('test_0001', 14, '16702', '', '십일조',   60000, 60000.00, '0'),
  ('test_0001', 14, '16702', '', '감사헌금', 10000, 10000.00, '0'),
  ('test_0001', 14, '16702', '', '주정헌금',  8000,  8000.00, '0'),
  ('test_0001', 200, '0', '친교비', '주일 친교', 0, NULL, '71');
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, twiliosid, twiliotoken, twilionumber) VALUES
  ('test_0001', 3, '0', '', '', 20, 'ACtest00000000000000000000000000', 'test-token-not-a-real-secret', '+12535550190');

INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('test_0001', -1, '-1', '00.전체성도', '모든 교인', 0, 'test1|설정필요'),
  ('test_0001', -1, '-1', '찬양팀', '주일 찬양팀', 0, 'test1|설정필요');

INSERT INTO Person (churchcode, PER_NUM, FAMILY_CODE, relation, NAME, NAME2, SEX, BIRTHDAY, lunar_sun, wedding, REGISTDAY,
                    KYOGU, GUYUK, JIKBUN, SINGUB, PART_CODE, JOB, HOME_TEL, HAND_PHONE, EMAIL, post_num, ADDRESS, lon, lat,
                    church, faceimagepath, IsKyoguLeader, IsGuyukLeader) VALUES
  ('test_0001', 1, '1', '세대주', '정대현', 'Jung Daehyun', '남', '1971-04-18', '양', '기혼', '2016-03-06',
   '1교구', '1구역', '목사', '세례', '장년부', '전문직', '253-555-0191', '253-555-0101', 'daehyun.jung@example.com',
   '98003', '1420+S+320th+St%2C+Federal+Way%2C+WA', '-122.3132', '47.3134', '페더럴웨이 소망교회', '', 0, 0),
  ('test_0001', 2, '1', '처', '한미숙', 'Han Misook', '여', '1973-09-30', '양', '기혼', '2016-03-06',
   '1교구', '1구역', '집사', '세례', '장년부', '주부', '253-555-0191', '253-555-0102', '',
   '98003', '1420+S+320th+St%2C+Federal+Way%2C+WA', '-122.3132', '47.3134', '페더럴웨이 소망교회', '', 0, 0),
  ('test_0001', 4, '4', '세대주', '김성호', 'Kim Sungho', '남', '1969-08-01', '양', '기혼', '2017-05-14',
   '1교구', '1구역', '장로', '세례', '장년부', '자영업', '253-555-0194', '253-555-0104', 'sungho.kim.fw@example.com',
   '98023', '2901+SW+Campus+Dr%2C+Federal+Way%2C+WA', '-122.3659', '47.3061', '페더럴웨이 소망교회', '', 1, 1),
  ('test_0001', 5, '4', '처', '최윤희', 'Choi Yunhee', '여', '1972-02-20', '양', '기혼', '2017-05-14',
   '1교구', '1구역', '집사', '세례', '장년부', '회사원', '253-555-0194', '253-555-0105', '',
   '98023', '2901+SW+Campus+Dr%2C+Federal+Way%2C+WA', '-122.3659', '47.3061', '페더럴웨이 소망교회', '', 0, 0),
  ('test_0001', 6, '4', '자', '김예준', 'Kim Yejun', '남', '2001-11-12', '양', '미혼', '2017-05-14',
   '1교구', '1구역', '성도', '세례', '청년부', '학생', '253-555-0194', '253-555-0106', '',
   '98023', '2901+SW+Campus+Dr%2C+Federal+Way%2C+WA', '-122.3659', '47.3061', '페더럴웨이 소망교회', '', 0, 0);

INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES
  ('test_0001', '찬양팀', 2), ('test_0001', '찬양팀', 6);

INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, Term, TermRecord, Ext, JikbunDay, JikbunChurch) VALUES
  ('test_0001', 4, 0, '', '장로', '', '2021-11-21', '페더럴웨이 소망교회');

INSERT INTO simbang (churchcode, sb_date, sb_pastor, sb_name, sb_subject, sb_gyogu, sb_guyuk, sb_memo, sb_code) VALUES
  ('test_0001', DATE_SUB(CURDATE(), INTERVAL 10 DAY), '정대현', '김성호', '대심방', '1교구', '1구역', '가정 예배.', '4');

INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay)
  SELECT p.churchcode, p.PER_NUM, p.NAME, '주일예배', s.day
    FROM Person p JOIN demo_sunday s
   WHERE p.churchcode = 'test_0001' AND s.n <= 3
   ORDER BY s.day, p.PER_NUM;

INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, anonymous)
  SELECT 'test_0001', p.NAME, p.PER_NUM, s.day, '주정헌금', 20, 0
    FROM Person p JOIN demo_sunday s
   WHERE p.churchcode = 'test_0001' AND p.relation = '세대주' AND s.n <= 3
   ORDER BY s.day, p.PER_NUM;

INSERT INTO InOutAccount (churchcode, Alias, Groupname, name, Acct, Reftype, inouttype, AmountTransfer) VALUES
  ('test_0001', '7101', '친교비', '친교식사', 5, 0, 1, 0);
INSERT INTO INOUT_ (churchcode, transactid, transactdate, busipartid, inchargeid, inoutdate, inoutaccountid,
                    amount, Reftype, Refid, Refalias, Refname, RefMemo)
  SELECT 'test_0001', CONCAT(DATE_FORMAT(day, '%Y-%m-%d'), '-', LPAD(1, 5, '0')), day, 0, 0, day, '7101',
         180, 0, 0, 'testfin1', '장년부', '주일 친교 식사'
    FROM demo_sunday WHERE n = 1;
INSERT INTO BudgetTable (churchcode, CodeID, BudgetAlias, BudgetGroup, BudgetName, AmountMoney, BudgetTerm, etc) VALUES
  ('test_0001', 1, '7101', '친교비', '친교식사', 6000, @period, '');

INSERT INTO Log (churchcode, logdate, loguser, logwork, logdetail) VALUES
  ('test_0001', DATE_FORMAT(DATE_SUB(NOW(), INTERVAL 5 DAY), '%Y-%m-%d %H:%i:%s'), 'test1', '로그인', 'test1;로그인;00-1A-2B-3C-4D-60');

INSERT INTO smslog (churchcode, name, hand_phone, sender, sender_phone, message, createat) VALUES
  ('test_0001', '김성호', '253-555-0104', '페더럴웨이 소망교회', '253-555-0190', '수요예배 안내입니다.\n회신: 253-555-0190', DATE_SUB(NOW(), INTERVAL 5 DAY));

-- The log rows were written just now; give them the time their text says.
UPDATE Log SET created_at = STR_TO_DATE(logdate, '%Y-%m-%d %H:%i:%s')
 WHERE churchcode IN ('demo_7351', 'test_0001');

DROP TEMPORARY TABLE demo_voucher;
DROP TEMPORARY TABLE demo_sunday;
DROP TEMPORARY TABLE demo_household;
DROP TEMPORARY TABLE demo_right;
DROP TEMPORARY TABLE demo_week;
