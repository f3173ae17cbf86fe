-- Rows shared by every church (churchcode "common") and the ZIP code reference sample.
-- Loaded once after schema.sql. The stack script replaces @UPDATE_STORE_URL@ before loading.

SET NAMES utf8mb4;

-- Update store address, looked up by the update program (category 502).
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel) VALUES
  ('common', 502, '0', 'update store', '@UPDATE_STORE_URL@', 0);

-- Shared expense account groups (category 200): CodeCharged = group code, CodeFValue = name,
-- CodeSValue = remark. Group names have no blanks: the item form takes the name as one word.
INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel, CodeCharged) VALUES
  ('common', 200, '0', '인건비', '교역자와 직원의 사례 및 급여', 0, '10'),
  ('common', 200, '0', '예배비', '예배와 성례에 드는 비용', 0, '20'),
  ('common', 200, '0', '교육비', '교회학교와 양육 프로그램', 0, '30'),
  ('common', 200, '0', '선교비', '국내외 선교와 선교사 후원', 0, '40'),
  ('common', 200, '0', '구제비', '구제와 장학', 0, '50'),
  ('common', 200, '0', '관리비', '건물 임대와 운영 관리', 0, '60'),
  ('common', 200, '0', '기타수입', '헌금 외의 수입', 0, '90');

-- Shared expense account items: Alias = group code + item code.
-- inouttype 0 deposit, 1 withdrawal; Acct 5 expense incurred, 6 revenue; Reftype 0 none.
INSERT INTO InOutAccount (churchcode, Alias, Groupname, name, Acct, Reftype, inouttype, AmountTransfer) VALUES
  ('common', '1001', '인건비', '담임목사사례비', 5, 0, 1, 0),
  ('common', '1002', '인건비', '부교역자사례비', 5, 0, 1, 0),
  ('common', '1003', '인건비', '직원급여', 5, 0, 1, 0),
  ('common', '1004', '인건비', '의료보험', 5, 0, 1, 0),
  ('common', '2001', '예배비', '예배용품', 5, 0, 1, 0),
  ('common', '2002', '예배비', '성찬비', 5, 0, 1, 0),
  ('common', '2003', '예배비', '강사사례비', 5, 0, 1, 0),
  ('common', '2004', '예배비', '꽃꽂이', 5, 0, 1, 0),
  ('common', '3001', '교육비', '주일학교', 5, 0, 1, 0),
  ('common', '3002', '교육비', '중고등부', 5, 0, 1, 0),
  ('common', '3003', '교육비', '청년부', 5, 0, 1, 0),
  ('common', '3004', '교육비', '교재비', 5, 0, 1, 0),
  ('common', '4001', '선교비', '해외선교', 5, 0, 1, 0),
  ('common', '4002', '선교비', '국내선교', 5, 0, 1, 0),
  ('common', '4003', '선교비', '선교사후원', 5, 0, 1, 0),
  ('common', '5001', '구제비', '구제비', 5, 0, 1, 0),
  ('common', '5002', '구제비', '장학금', 5, 0, 1, 0),
  ('common', '6001', '관리비', '임대료', 5, 0, 1, 0),
  ('common', '6002', '관리비', '전기료', 5, 0, 1, 0),
  ('common', '6003', '관리비', '수도가스료', 5, 0, 1, 0),
  ('common', '6004', '관리비', '통신비', 5, 0, 1, 0),
  ('common', '6005', '관리비', '차량유지비', 5, 0, 1, 0),
  ('common', '6006', '관리비', '사무용품', 5, 0, 1, 0),
  ('common', '6007', '관리비', '보험료', 5, 0, 1, 0),
  ('common', '9001', '기타수입', '예금이자', 6, 0, 0, 0),
  ('common', '9002', '기타수입', '잡수입', 6, 0, 0, 0);

-- ZIP code sample (no church code: reference data) from areas with many Korean churches.
INSERT INTO zipcode (zipcode, city, county, state, lon, lat) VALUES
  -- Los Angeles, Koreatown
  ('90005', 'Los Angeles', 'Los Angeles', 'CA', '-118.3066', '34.0592'),
  ('90006', 'Los Angeles', 'Los Angeles', 'CA', '-118.2934', '34.0480'),
  ('90010', 'Los Angeles', 'Los Angeles', 'CA', '-118.3154', '34.0623'),
  ('90019', 'Los Angeles', 'Los Angeles', 'CA', '-118.3387', '34.0487'),
  ('90020', 'Los Angeles', 'Los Angeles', 'CA', '-118.3098', '34.0665'),
  ('90057', 'Los Angeles', 'Los Angeles', 'CA', '-118.2772', '34.0622'),
  -- Glendale, La Crescenta
  ('91201', 'Glendale', 'Los Angeles', 'CA', '-118.2893', '34.1712'),
  ('91202', 'Glendale', 'Los Angeles', 'CA', '-118.2675', '34.1677'),
  ('91203', 'Glendale', 'Los Angeles', 'CA', '-118.2631', '34.1532'),
  ('91205', 'Glendale', 'Los Angeles', 'CA', '-118.2479', '34.1374'),
  ('91208', 'Glendale', 'Los Angeles', 'CA', '-118.2390', '34.1922'),
  ('91214', 'La Crescenta', 'Los Angeles', 'CA', '-118.2429', '34.2348'),
  ('90703', 'Cerritos', 'Los Angeles', 'CA', '-118.0686', '33.8669'),
  -- Orange County
  ('90620', 'Buena Park', 'Orange', 'CA', '-118.0138', '33.8444'),
  ('90621', 'Buena Park', 'Orange', 'CA', '-117.9934', '33.8742'),
  ('92832', 'Fullerton', 'Orange', 'CA', '-117.9292', '33.8686'),
  ('92833', 'Fullerton', 'Orange', 'CA', '-117.9604', '33.8793'),
  ('92835', 'Fullerton', 'Orange', 'CA', '-117.9063', '33.8996'),
  ('92618', 'Irvine', 'Orange', 'CA', '-117.7336', '33.6665'),
  ('92620', 'Irvine', 'Orange', 'CA', '-117.7526', '33.7092'),
  -- Queens, Flushing
  ('11354', 'Flushing', 'Queens', 'NY', '-73.8272', '40.7685'),
  ('11355', 'Flushing', 'Queens', 'NY', '-73.8212', '40.7511'),
  ('11358', 'Flushing', 'Queens', 'NY', '-73.7967', '40.7606'),
  ('11361', 'Bayside', 'Queens', 'NY', '-73.7728', '40.7636'),
  -- Bergen County, New Jersey
  ('07024', 'Fort Lee', 'Bergen', 'NJ', '-73.9708', '40.8509'),
  ('07650', 'Palisades Park', 'Bergen', 'NJ', '-73.9974', '40.8466'),
  ('07660', 'Ridgefield Park', 'Bergen', 'NJ', '-74.0216', '40.8569'),
  ('07601', 'Hackensack', 'Bergen', 'NJ', '-74.0453', '40.8893'),
  ('07631', 'Englewood', 'Bergen', 'NJ', '-73.9725', '40.8924'),
  -- Atlanta, Duluth
  ('30096', 'Duluth', 'Gwinnett', 'GA', '-84.1519', '33.9841'),
  ('30097', 'Duluth', 'Gwinnett', 'GA', '-84.1413', '34.0282'),
  ('30024', 'Suwanee', 'Gwinnett', 'GA', '-84.0692', '34.0549'),
  ('30092', 'Norcross', 'Gwinnett', 'GA', '-84.2368', '33.9696'),
  -- Seattle, Federal Way
  ('98003', 'Federal Way', 'King', 'WA', '-122.3148', '47.3055'),
  ('98023', 'Federal Way', 'King', 'WA', '-122.3627', '47.3091'),
  ('98036', 'Lynnwood', 'Snohomish', 'WA', '-122.2816', '47.8097'),
  -- Dallas, Carrollton
  ('75006', 'Carrollton', 'Dallas', 'TX', '-96.8826', '32.9651'),
  ('75007', 'Carrollton', 'Denton', 'TX', '-96.8965', '33.0047'),
  ('75220', 'Dallas', 'Dallas', 'TX', '-96.8757', '32.8683'),
  ('75229', 'Dallas', 'Dallas', 'TX', '-96.8639', '32.8936'),
  -- Chicago
  ('60625', 'Chicago', 'Cook', 'IL', '-87.7042', '41.9703'),
  ('60659', 'Chicago', 'Cook', 'IL', '-87.7035', '41.9914'),
  ('60016', 'Des Plaines', 'Cook', 'IL', '-87.8920', '42.0484'),
  ('60056', 'Mount Prospect', 'Cook', 'IL', '-87.9373', '42.0664'),
  -- Annandale, Northern Virginia
  ('22003', 'Annandale', 'Fairfax', 'VA', '-77.2139', '38.8304'),
  ('22031', 'Fairfax', 'Fairfax', 'VA', '-77.2640', '38.8595'),
  ('22150', 'Springfield', 'Fairfax', 'VA', '-77.1870', '38.7729'),
  ('20120', 'Centreville', 'Fairfax', 'VA', '-77.4310', '38.8440');
